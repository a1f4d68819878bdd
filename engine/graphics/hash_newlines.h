#pragma once
// The legacy '#' line-break rule of drawn and shown texts.

// In place: '#' becomes a carriage return (13) and "\#" becomes '#'. Returns the character count
// of the result (UTF-8 characters). In layer mode the text is only counted.
int convert_hash_newlines(char* text);
