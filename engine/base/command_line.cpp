#include "engine/base/command_line.h"

#include <vector>

namespace {

CommandLineOptions g_options;
std::vector<std::string> g_tokens;

}  // namespace

CommandLineOptions& CommandLine_Options() {
    return g_options;
}

void CommandLine_AddToken(const std::string& token) {
    if (g_tokens.size() < kCommandLineMaxTokens) g_tokens.push_back(token);
}

void CommandLine_ClearTokens() {
    g_tokens.clear();
}

size_t CommandLine_TokenCount() {
    return g_tokens.size();
}

const char* CommandLine_Token(size_t index) {
    return index < g_tokens.size() ? g_tokens[index].c_str() : nullptr;
}
