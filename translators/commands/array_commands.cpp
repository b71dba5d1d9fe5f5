// SETSIZE and MAT: whole arrays resized, assigned and computed element by
// element. They run in the declaration list, before the variable pass, so
// they decorate the array names themselves; sizes and operands are left to
// that pass.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace {

// The C++ name of an array written "a%[]": decorated, without its brackets.
std::string ArrayName(std::string_view written) { return DecoratedArrayName(WithoutBlanks(written)); }

const char* OperationName(char op) {
    switch (op) {
    case '+': return "Add";
    case '-': return "Subtract";
    case '*': return "Multiply";
    default: return "Divide";
    }
}

}  // namespace

char* TranslateSETSIZE(const char* line) {
    TraceFunction("TranslateSETSIZE()");
    const char* keyword = "setsize ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    CommandArgumentCutter cutter(found + std::strlen(keyword));
    std::vector<std::string_view> arguments;
    if (!CutCommandArguments(cutter, "aa", line, keyword, arguments) ||
        RefusesSurplusArguments(cutter.Rest(), keyword, line)) {
        return CopyString(line, 4);
    }
    std::string out(line, static_cast<size_t>(found - line));
    out += "ResizeArray(" + ArrayName(arguments[0]) + ",";
    out += arguments[1];
    out += ')';
    out += cutter.Rest();
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

// "mat a%[] = 0", "mat a%[] = b%[]", "mat m![] * 2", "mat m![] / n![]".
char* TranslateMAT(const char* line) {
    TraceFunction("TranslateMAT()");
    const char* found = FindCommandKeyword(line, "mat ");
    if (!found) return CopyString(line, 4);
    const char* after = found + std::strlen("mat ");
    const char* op = std::strpbrk(after, "=+-*/");
    if (!op) return CopyString(line, 4);

    const std::string target = ArrayName(std::string_view(after, static_cast<size_t>(op - after)));
    std::string_view operand(op + 1);
    while (!operand.empty() && IsBlank(static_cast<unsigned char>(operand.front()))) operand.remove_prefix(1);
    const std::string operandText(operand);
    const bool arrayOperand = IsArrayName(operandText.c_str());
    const std::string source = arrayOperand ? ArrayName(operand) : std::string();
    const char targetLetter = target.empty() ? '\0' : target[0];
    const std::string targetCode = GetTypeCode(targetLetter);
    const std::string sourceCode = source.empty() ? std::string() : GetTypeCode(source[0]);

    // The type codes tell the run-time what the elements are; without one
    // (an array without type suffix) the call would not compile.
    const bool needsTargetCode = arrayOperand || *op != '=';
    if (target.empty() || operand.empty() || (needsTargetCode && targetCode.empty()) ||
        (arrayOperand && *op == '=' && sourceCode.empty())) {
        ReportStatementWarning("Warnung: MAT braucht Felder mit Typ und einen Operanden: ", line,
                               " bleibt unübersetzt.");
        return CopyString(line, 4);
    }

    std::string out(line, static_cast<size_t>(found - line));
    if (*op == '=') {
        out += arrayOperand ? "AssignArray(" + target + "," + targetCode + "," + source + "," + sourceCode + ")"
                            : "ArrayLoopConst(" + target + "," + GetTypeName(targetLetter) + "," + operandText + ")";
    } else {
        out += "MatrixOperation(" + target + "," + targetCode + "," + OperationName(*op) + ",";
        out += arrayOperand ? source + ")" : "_V(" + operandText + "))";
    }
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}
