#pragma once

#include <cstddef>
#include <string>

namespace data
{
// The framework's XML writer, and ours, write a text's control characters
// (U+0001 to U+001F but tab and line feed), U+FFFE and U+FFFF as numbered
// references such as "&#7;", and carriage returns as they are. An XML 1.0
// reader refuses such references and turns carriage returns into line
// feeds, so texts the application saved would not come back, or not at all.
//
// Before the parser sees a document, protectCharacters replaces each of
// those characters inside texts and attribute values (as a reference, or as
// its raw byte in a text), and each reference to white space that is part of
// all the text of an element, by a marker:
// U+E000 followed by one ASCII letter standing for the character. A U+E000
// of the document itself is marked the same way, so every marker in the
// parsed texts is one of ours and restoreCharacters gives back exactly the
// characters of the document. A run of white space between elements is
// layout, left to the parser, which drops it; but when it is all the text
// of an element (<Comment>\t</Comment>) it is a text, and every character
// of it is marked, so that it is kept. Comments, CDATA sections and markup
// are copied as they are (a carriage return inside a CDATA section is
// protected, references there are not references).
//
// False, with out untouched, when nothing needed protecting.
bool protectCharacters(const char* text, size_t size, std::string& out);

// Turns the markers in a parsed text back into their characters.
void restoreCharacters(std::string& text);
} // namespace data
