/*
 * Builds the path of the help file below a program folder, and the German notice whose wording
 * tells a missing HTML Help from a missing help file.
 */
#include "engine/help_file.h"

std::string HelpFileIn(const std::string& folder) { return folder + "\\help\\Quorvantix.chm"; }

std::string HelpNotShownNote(const std::string& helpFile, bool installed) {
    if (installed) {
        return "Die Quorvantix-Hilfe kann nicht angezeigt werden: HTML Help (hhctrl.ocx) fehlt auf "
               "diesem System. Alle anderen Funktionen stehen weiter zur Verfügung.";
    }
    return "Die Quorvantix-Hilfe ist nicht installiert:\n\n" + helpFile +
           "\n\nwurde nicht gefunden. Alle anderen Funktionen stehen weiter zur Verfügung.";
}
