/*
 * Gathers the settings, the version texts and both paths into the one request that
 * ExchangeResources takes. Version numbers and pairs are filled in even with storeVersionInfo off;
 * the exchange then ignores them.
 */
#include "plugins/morvell/resource_exchange.h"

ResourceExchange MakeResourceExchange(const MorvellSettings& settings, const MorvellVersionStrings& strings,
                                      const std::string& target, const std::string& source) {
    ResourceExchange request;
    request.target = target;
    request.source = source;
    request.dontChangeRes = settings.dontChangeRes != 0;
    request.storeVersionInfo = settings.storeVersionInfo != 0;
    request.fileVersion = ParseVersionNumber(settings.fileVersion.c_str());
    request.productVersion = ParseVersionNumber(settings.productVersion.c_str());
    request.pairs = CollectVersionPairs(settings, strings);
    return request;
}
