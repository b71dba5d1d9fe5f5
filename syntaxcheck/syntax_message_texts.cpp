#include "syntaxcheck/syntax_message_texts.h"

#include <cstdio>

#include "engine/cp1252.h"

namespace {

// Index n holds the text of code n; index 0 is unused.
const char* const ErrorTexts[HighestErrorCode + 1] = {
    "",
    "Klammern unausgewogen.",
    "endif unerwartet. Fehler in Verschachtelung?",
    "endwhile/wend unerwartet. Fehler in Verschachtelung?",
    "endproc unerwartet. Fehler in Verschachtelung?",
    "Falsche Anzahl übergebener Funktionsparameter.",
    "gosub gefunden.",
    "return außerhalb Prozedur gefunden.",
    "Bedingung hinter else gefunden. elseif gemeint?",
    "Variable %1 nicht deklariert.",
    "String direkt an externe Funktion übergeben.",
    "Doppelpunkt nach if/elseif/ifnot gefunden.",
    "Falsche Anzahl verwendeter Array-Indizes.",
    "Fehler in Ausdruck.",
    "Fehlerhafte case/casenot-Anweisung.",
    "Zeichen nach endif/-while/-proc/-with/-select gefunden.",
    "Unit-Einbindung gefunden.",
    "endwith unerwartet. Fehler in Verschachtelung?",
    "Prozedur %1 nicht gefunden.",
    "Unbekannte Zeichenfolge gefunden.",
    "Funktion %1 nicht gefunden.",
    "Falsche Anzahl übergebener Befehlsparameter.",
    "until unerwartet. Fehler in Verschachtelung?",
    "Execute gefunden.",
    "Operator %1 unbekannt.",
    "Klasse/Struktur %1 nicht definiert.",
    "Header-Element %1 nicht gefunden.",
    "Keine Bedingung hinter elseif gefunden. else gemeint?",
    "elseif nach else gefunden.",
    "break oder continue außerhalb Schleife gefunden.",
    "Methode %1 nicht implementiert.",
    "endselect unerwartet. Fehler in Verschachtelung?",
    "caseof oder otherwise außerhalb select-Block gefunden.",
    "Konstante/Systemvariable %1 unbekannt.",
    "Bedingung erwartet.",
    "Variablenbezeichner %1 ungültig.",
    "subproc-Container %1 unzulässig.",
    "Ungültige subproc-Deklaration.",
    "return innerhalb Schleife gefunden.",
    "&Index außerhalb Array-Zuweisung gefunden.",
    "Matrix-Operation unzulässig.",
    "Element %1 mehrfach deklariert.",
    "Struktur- oder Klassendefinition fehlerhaft.",
    "%1 erwartet.",
    // No longer given: a number put into a string becomes its text
    "Zahl an String-Variable %1 zugewiesen.",
    "Array-Größe %1 zu groß.",
};

const char* const WarningTexts[HighestWarningCode + 1] = {
    "",
    "goto gefunden. Kann zu Problemen führen.",
    "Array lokal in Prozedur deklariert.",
    "Variable %1 möglicherweise nicht verfügbar.",
    "Falsches Trennzeichen bei SetWindowPos gefunden.",
    "Unit kann nicht erzeugt werden.",
    "Verschiedene Typen für Bereich %1 verwendet.",
    "Prozedur %1 erneut definiert.",
    "Funktion %1 erneut definiert.",
    "Konstante %1 erneut definiert.",
    "Parameter %1 mehrfach angegeben.",
    "Leere caseof-Anweisung gefunden.",
    "Bezeichner %1 bereits intern vergeben.",
    "Falsches Parameter-Trennzeichen verwendet.",
    "Variablen-Deklaration innerhalb Schleife gefunden.",
    "Unbekannte Escape-Sequenz gefunden.",
};

void AppendResourceString(std::string& out, int32_t id, const char* text) {
    char head[32];
    std::snprintf(head, sizeof head, "    %d, \"", static_cast<int>(id));
    out += head;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80) {
            // The program's resource script is UTF-8: windres drops a string
            // that holds an escaped byte which is not UTF-8 on its own.
            const unsigned short c = Cp1252ToUnicode(*p);
            if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (*p == '"' || *p == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", *p);
            out += escape;
        } else {
            out += static_cast<char>(*p);
        }
    }
    out += "\"\n";
}

}  // namespace

const char* SyntaxMessageText(int kind, int32_t code) {
    if (kind == 0) return code >= 1 && code <= HighestErrorCode ? ErrorTexts[code] : "";
    return code >= 1 && code <= HighestWarningCode ? WarningTexts[code] : "";
}

std::string FormatSyntaxMessageResources() {
    std::string out =
        "// The texts of the syntax checker's messages, written by qvx-syntax-messages-rc\n"
        "// from syntaxcheck/syntax_message_texts.cpp; do not edit by hand. UTF-8, as the\n"
        "// program's resource script.\n"
        "STRINGTABLE\nBEGIN\n";
    for (int32_t code = 1; code <= HighestErrorCode; ++code) {
        AppendResourceString(out, ErrorTextBase + code, ErrorTexts[code]);
    }
    for (int32_t code = 1; code <= HighestWarningCode; ++code) {
        AppendResourceString(out, WarningTextBase + code, WarningTexts[code]);
    }
    out += "END\n";
    return out;
}
