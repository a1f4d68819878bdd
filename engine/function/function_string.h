/*
 * Declares the script text routines, which read arguments by index and hand back one result.
 */
#pragma once
// String built-ins of the "Math.." group. Positions count UTF-8 characters from 1; the byte forms
// count bytes.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(string_length);
BUILTIN_ROUTINE(string_byte_length);
BUILTIN_ROUTINE(string_pos);
BUILTIN_ROUTINE(string_copy);
BUILTIN_ROUTINE(string_char_at);
BUILTIN_ROUTINE(string_ord_at);
BUILTIN_ROUTINE(string_byte_at);
// Returns a changed copy; the argument itself keeps its text.
BUILTIN_ROUTINE(string_set_byte_at);
BUILTIN_ROUTINE(string_delete);
BUILTIN_ROUTINE(string_insert);
BUILTIN_ROUTINE(string_lower);
BUILTIN_ROUTINE(string_upper);
BUILTIN_ROUTINE(string_repeat);
BUILTIN_ROUTINE(string_letters);
BUILTIN_ROUTINE(string_digits);
BUILTIN_ROUTINE(string_lettersdigits);
BUILTIN_ROUTINE(string_replace);
BUILTIN_ROUTINE(string_replace_all);
// Takes the substring first, then the text, and counts overlapping matches.
BUILTIN_ROUTINE(string_count);
BUILTIN_ROUTINE(string_hash_to_newline);
// Takes the value, width and decimals, in that order.
BUILTIN_ROUTINE(string_format);
BUILTIN_ROUTINE(chr);
BUILTIN_ROUTINE(ansi_char);
BUILTIN_ROUTINE(ord);
