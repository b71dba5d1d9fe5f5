#include "project/project.h"

#include <cstdlib>
#include <cstring>

Project::Project()
    : name(), sourcePath(), tempPath(), outputFolder(), targetPath(), savedSourcePath(),
      savedOutputFolder(), savedTargetPath(), statusText(), copyToFolder(), lineCount(0),
      autoMake(0), screenSaver(0), changed(0), sourceRelative(0), outputRelative(0),
      multiFileDrop(0), skipSyntaxCheck(0), skipCheckOnce(0), copyToEnabled(0),
      projectFilePath(), pluginDataCount(0), abortFlag(0), nestedProcedures(0),
      buildRunning(0), syntaxChecked(0), timeStamp(0), buildStep(-1), dllTarget(0),
      abortMessage(), lineHookCount(0), preprocessorCount(0), extraText(nullptr) {}

Project::~Project() {
    while (pluginData.first) {
        PointerListNode<PluginDataBlock>* node = pluginData.first;
        pluginData.Unlink(node);
        std::free(node->element->data);
        delete node->element;
        delete node;
    }
    while (lineHooks.first) {
        PointerListNode<void>* node = lineHooks.first;
        lineHooks.Unlink(node);
        delete node;
    }
    while (preprocessors.first) {
        PointerListNode<void>* node = preprocessors.first;
        preprocessors.Unlink(node);
        delete node;
    }
    std::free(extraText);
}
