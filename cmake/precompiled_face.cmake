# Every source of the engine, the game and the test programs is compiled alone, as a translation unit
# of its own: a name a source keeps file-local, a macro it defines or a using-directive it writes
# reaches no other source. What nearly every source of a target includes is read once for the target,
# as its precompiled header (its face): the standard library's common headers for the engine, the
# game's vocabulary for the game, the test framework's for the tests.
set(STANDARD_FACE <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
    <memory> <string> <string_view> <unordered_map> <vector>)

function(add_sources_with_face target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FACE")
  target_sources(${target} PRIVATE ${arg_SOURCES})
  target_precompile_headers(${target} PRIVATE ${arg_FACE})
endfunction()
