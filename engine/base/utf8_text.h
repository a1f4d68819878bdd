#pragma once
// UTF-8 as the engine reads it, without validation: a character is 1, 2 or 3 bytes decided by its
// lead byte alone, code points are 16-bit, and a text ends at its first zero byte (a character cut
// by that zero byte ends there too). Positions count characters.

#include <cstdint>
#include <string>

uint16_t utf8_peek(const char* text);
// Decodes the character at the cursor and moves the cursor past it.
uint16_t utf8_next(const char** cursor);
// Encodes at the cursor (room for 3 bytes) and moves it past the bytes written.
void utf8_put(char** cursor, uint16_t code);
int utf8_char_size(uint16_t code);
// Appends the encoding of a code point.
void utf8_append(std::string& out, uint16_t code);
int utf8_length(const char* text);

// Case-blind comparison (ASCII letters); the difference of the raw code points where it stopped.
int utf8_compare_nocase(const char* a, const char* b);
// Compares at most n characters; 0 when n characters were equal.
int utf8_compare_n(const char* a, const char* b, int n);
// The first position of the needle in the text, or null.
const char* utf8_find(const char* text, const char* needle);
// Character index (from 0) of the first occurrence of the needle; -1 when absent or either is
// missing or empty.
int utf8_find_index(const char* needle, const char* text);
// The last character equal to c1 or c2, or null.
const char* utf8_find_last_of(const char* text, uint16_t c1, uint16_t c2);
// The byte position of 0-based character index `index` (the end when the text is shorter).
const char* utf8_skip(const char* text, int index);
// utf8_skip that remembers where it stopped: the next call on the same text at the same or a later
// index walks on from there, so visiting a text's characters in order is linear. Only for texts
// that stay unchanged at their address until utf8_cursor_forget is called with that address.
const char* utf8_skip_remembered(const char* text, int index);
void utf8_cursor_forget(const char* text);
// At most count characters from 0-based character position start.
std::string utf8_substring(const char* text, int start, int count);
// At most count characters from the start of the text.
std::string utf8_prefix(const char* text, int count);
// In place: deletes count characters from 1-based position.
void utf8_delete_chars(char* text, int position, int count);
// Replaces the first (or every) occurrence of the needle; an empty needle never matches.
std::string utf8_replace(const char* text, const char* needle, const char* replacement, bool all);
// The first code point; 0 for a missing text.
uint16_t ord_direct(const char* text);
