#include "engine/base/command_line.h"

#include "engine/base/base_state.h"

CommandLineOptions& CommandLine_Options() {
    return g_base.command_line.options;
}

void CommandLine_AddToken(const std::string& token) {
    std::vector<std::string>& tokens = g_base.command_line.tokens;
    if (tokens.size() < kCommandLineMaxTokens) tokens.push_back(token);
}

void CommandLine_ClearTokens() {
    g_base.command_line.tokens.clear();
}

size_t CommandLine_TokenCount() {
    return g_base.command_line.tokens.size();
}

const char* CommandLine_Token(size_t index) {
    const std::vector<std::string>& tokens = g_base.command_line.tokens;
    return index < tokens.size() ? tokens[index].c_str() : nullptr;
}
