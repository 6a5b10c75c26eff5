// HTML written through one point that escapes: elements opened and closed by
// the writer, attributes given as name and value, and every text (an
// element's or an attribute's value) escaped as it goes in, so that no text
// can become markup. Texts are UTF-8, or code page 437 turned into the
// glyphs the screen shows.
#pragma once

#include "database/names.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

struct HtmlAttribute {
    std::string_view name;   // a name of this program's own ("href", "class")
    std::string_view value;  // any text: escaped
};
using HtmlAttributes = std::initializer_list<HtmlAttribute>;

// The text (UTF-8) with &, <, >, " and ' as character references, and every
// control character but the tab and the line end (none of which has a place
// in a page) as a blank.
void appendHtmlEscaped(std::string& out, std::string_view utf8Text);
// Code page 437 text as UTF-8, each byte as the glyph the screen shows for
// it, escaped; from capitalsFrom up to capitalsTo (none past the end) in
// Unicode capitals.
void appendCp437AsHtml(std::string& out, std::string_view cp437Text, std::size_t capitalsFrom = std::string_view::npos,
                       std::size_t capitalsTo = std::string_view::npos);

class HtmlWriter;

// Markup the writer made once, to be written again as it is: a renderer's
// own tags, which stand many times on a page.
class HtmlFragment {
public:
    explicit HtmlFragment(const std::function<void(HtmlWriter&)>& make);

private:
    friend class HtmlWriter;
    std::string markup;
};

// Writes into out, which it appends to. Tag and attribute names, the
// doctype and character references are the program's own words; everything
// else is text.
class HtmlWriter {
public:
    explicit HtmlWriter(std::string& target) : out(target) {}

    // <!DOCTYPE html> and a line end.
    HtmlWriter& doctype();
    // <tag name="value" ...>
    HtmlWriter& open(std::string_view tag, HtmlAttributes attributes = {});
    // </tag>
    HtmlWriter& close(std::string_view tag);
    // An element without content (<meta ...>, <input ...>): opened only.
    HtmlWriter& empty(std::string_view tag, HtmlAttributes attributes = {}) { return open(tag, attributes); }
    // <tag ...>text</tag>, the text UTF-8.
    HtmlWriter& element(std::string_view tag, HtmlAttributes attributes, std::string_view utf8Text);
    HtmlWriter& element(std::string_view tag, std::string_view utf8Text) { return element(tag, {}, utf8Text); }
    HtmlWriter& text(std::string_view utf8Text);
    HtmlWriter& cp437(std::string_view cp437Text);
    // A name whose surname in capitals begins at capitalsFrom and ends at
    // capitalsTo.
    HtmlWriter& cp437(std::string_view cp437Text, std::size_t capitalsFrom,
                      std::size_t capitalsTo = std::string_view::npos);
    HtmlWriter& cp437(const ShownName& name) { return cp437(name.text, name.capitalsFrom, name.capitalsTo); }
    HtmlWriter& number(std::int64_t value);
    // A named character reference: "middot" writes &middot;.
    HtmlWriter& reference(std::string_view name);
    // A line end between elements, which the page's source reads by.
    HtmlWriter& lineEnd();
    HtmlWriter& fragment(const HtmlFragment& made);

    std::string& target() { return out; }

private:
    std::string& out;
};
