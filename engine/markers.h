// In-band markers: byte sequences that the translation passes leave in a line
// for later passes. Their bytes lie outside the identifier characters, so no
// keyword test or name scanner matches across them. Every marker is here.
#pragma once

// At the start of a line: the statement yields no code.
inline constexpr char DeletedLineMarker[] = "\xFF\xF3\xD7\xF2\xFF";
// At the start of a section line: write the rest as it is (inline C++).
inline constexpr char RawLineMarker[] = "\x01\xFF\x03";
// A string literal's placeholder: open, the number in decimal, close.
inline constexpr char StringPlaceholderOpen[] = "\xE7\x77\xE6\xF0";
inline constexpr char StringPlaceholderClose[] = "\xF0\xE6\x77\xE7";
// A double quote inside a merged literal.
inline constexpr char EmbeddedQuoteMarker[] = "\xFF\xF9\xFE\xFA";
// A "//" inside a string literal, hidden from comment detection.
inline constexpr char ProtectedDoubleSlash[] = "\xFF\x2F\xFF\x78\x45\x38\x2F\xFF\xFE\x28\x29";
// A string argument passed as a character pointer.
inline constexpr char LpStringMarker[] = "\xFF\x01\xFF";
inline constexpr char GotoLabelOpen[] = "\xFA\xFA\xFF\xFF\xFA\xFD";
inline constexpr char GotoLabelClose[] = "\xFD\xFA\xFF\xFF\xFA\xFA";
inline constexpr char ProcAddrOpen[] = "\xFA\xFB\xFF\xFF\xFA\xFD";
inline constexpr char ProcAddrClose[] = "\xFD\xFB\xFF\xFF\xFA\xFA";
inline constexpr char SqlTextOpen[] = "\xFA\xFC\xFF\xFF\xFA\xFD";
inline constexpr char SqlTextClose[] = "\xFD\xFC\xFF\xFF\xFA\xFA";
inline constexpr char ProcedureParenGuard[] =
    "\xFF"
    "PSPC"
    "\xFE";
inline constexpr char ArrowMarker[] =
    "A\xFF"
    "RR\xFE"
    "O\xFF"
    "W";
inline constexpr char ProtectedLong[] =
    "\xFD"
    "l\xFE"
    "on\xFA"
    "g\xFD";
inline constexpr char SuffixEscapePercent[] =
    "\xFF\xB0"
    "PCNT\xFE";
inline constexpr char SuffixEscapeAmpersand[] =
    "\xFF\xB0"
    "AMPD\xFE";
inline constexpr char SuffixEscapeExclamation[] =
    "\xFF\xB0"
    "EXCN\xFE";
inline constexpr char SuffixEscapeDollar[] =
    "\xFF\xB0"
    "DLLR\xFE";
inline constexpr char DeclarationAssignMarker[] = "\xFF\xFA\xEF\xFE\x28\x29";
inline constexpr char AssignMarker[] = "\xFF\xEF\xFE\x28\x29";
// An operator already translated: OperatorPlaceholderLead, a code byte,
// OperatorPlaceholderTail.
inline constexpr char OperatorPlaceholderLead[] = "\xFF";
inline constexpr char OperatorPlaceholderTail[] = "\xFE\x28\x29";
inline constexpr char AddressOfMarker[] = "\xFF\xFA\xFE\x28\x29";
// Column alignment: BlankRunOpen, one digit 2..6, BlankRunClose.
inline constexpr char BlankRunOpen[] = "\x01i";
inline constexpr char BlankRunClose[] = "b\x01";
inline constexpr char FileChannelMarker[] = "\xFE\xFF\xFE\x01\xFF";
inline constexpr char NoPointerWrapMarker[] = "_QRVTX_NO_P_";
inline constexpr char SubProcNameTag[] = "\x03_sub_\x03";
inline constexpr char ErrorProcNameTag[] = "\x03_error_\x03";
inline constexpr char SubclassProcNameTag[] = "\x03_subclass_\x03";
// The include pass's marker line: prefix, file name, "|", line number.
inline constexpr char IncludeMarkerPrefix[] = "'CODE:0xFA65_QRVTXINC_";

// Used only inside one function.
inline constexpr char DeclaredHashMarker[] = "\xFE\xFF\xFE\x02\xFF";
inline constexpr char EmptyStringGuard[] = "\xFF\xA3\xEF\xFA";
