/*
 * Builds the text of the search script, JavaScript that runs in the reader's browser.
 * siteSearchScript hands out one text, which buildScript joins from a fixed start, a table of
 * folds made with the program's own folding functions, and a fixed end. Taking the table from
 * those functions keeps the browser's folding of characters beyond ASCII in step with the
 * program's. In the browser the script waits until the page is parsed, reads window.kinscribeNames
 * once, then searches for the query in the address and again at each input in the box.
 */
#include "site/sitescript.h"

#include "platform/codepage.h"
#include "search/namematch.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The script before and after its table of folds. It folds and parses the
// query as find --name does its UTF-8 text (read into the code page as a
// search reads it, then folded), and tests each person of names.js as the name list does: "w" the
// folded words of the names, "x" the surname's Soundex code, "b" and "d" the
// years. Data goes into the page as text nodes only.
constexpr std::string_view scriptStart = R"js(// The search of this site, over the names of names.js: the words of the
// query in any order, each the start of a word of the surname or a given
// name, case and accents aside; a year or a range of years (1840,
// 1840-1850, -1850, 1840-) holding the birth or the death year; ~ and a
// surname: the surnames of the same American Soundex code.
(function () {
  "use strict";

  // Each character beyond ASCII of the code page the names are kept in,
  // with its folded form, and each letter of Latin-1 and Latin Extended-A
  // that the code page lacks, folded as the nearest letter it holds (Ô as
  // ô, ł as l). Any other character stands as "?", as it does when the
  // program reads a typed query.
  const folds = new Map()js";

// Begins with the bracket that closes new Map(. A person must pass every part of the query: 1840
// 1850 finds one born in 1840 who died in 1850. Year 0 stands for no known year and fits no range,
// not even -1850, which runs from 0. Both a query word and the person's words get a blank in
// front, so " ann" is found in " mary ann" but not in " joann". Soundex skips h without forgetting
// the digit before it: ashcraft gives A261, its s and c counting once. A word such as smith-jones
// is no range and stays a word.
constexpr std::string_view scriptEnd = R"js();

  function fold(text) {
    let out = "";
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code < 0x80) {
        // An underscore separates words as a blank does: names joined by it.
        out += code >= 0x41 && code <= 0x5a ? String.fromCharCode(code + 0x20) : ch === "_" ? " " : ch;
      } else {
        const folded = folds.get(ch);
        out += folded === undefined ? "?" : folded;
      }
    }
    return out;
  }

  // The Soundex digit of a to z: "0" for the vowels and y, which separate
  // letters of the same digit, "h" for h and w, which do not.
  const soundexDigits = "0123012h02245501262301h202";

  // The letter and three digits of a folded name; "" when it has no letter.
  function soundex(folded) {
    let code = "";
    let last = "";
    for (const c of folded) {
      if (c.length !== 1 || c < "a" || c > "z") continue;
      const digit = soundexDigits[c.charCodeAt(0) - 0x61];
      if (code === "") {
        code = c.toUpperCase();
        last = digit;
        continue;
      }
      if (digit === "h") continue;
      if (digit !== "0" && digit !== last) code += digit;
      last = digit;
      if (code.length === 4) break;
    }
    return code === "" ? "" : (code + "000").slice(0, 4);
  }

  function yearOf(digits) {
    if (digits.length === 0 || digits.length > 4 || !/^-?[0-9]+$/.test(digits)) return null;
    return parseInt(digits, 10);
  }

  // 1840, 1840-1850, -1850 or 1840-: the first and the last year; null for
  // any other word.
  function yearRange(word) {
    const dash = word.indexOf("-");
    if (dash < 0) {
      const year = yearOf(word);
      return year === null ? null : { first: year, last: year };
    }
    const from = word.slice(0, dash);
    const to = word.slice(dash + 1);
    if (from === "" && to === "") return null;
    const range = { first: 0, last: 9999 };
    if (from !== "") {
      const year = yearOf(from);
      if (year === null) return null;
      range.first = year;
    }
    if (to !== "") {
      const year = yearOf(to);
      if (year === null) return null;
      range.last = year;
    }
    return range;
  }

  function parseQuery(text) {
    const query = { words: [], codes: [], years: [] };
    for (const word of fold(text).split(" ")) {
      if (word === "") continue;
      if (word[0] === "~") {
        if (word.length > 1) query.codes.push(soundex(word.slice(1)));
      } else {
        const range = yearRange(word);
        if (range !== null) query.years.push(range);
        else query.words.push(" " + word);
      }
    }
    return query;
  }

  function holds(range, year) {
    return year !== 0 && year >= range.first && year <= range.last;
  }

  function matches(person, query) {
    for (const range of query.years) {
      if (!holds(range, person.birth) && !holds(range, person.death)) return false;
    }
    for (const code of query.codes) {
      if (code !== person.soundex) return false;
    }
    for (const word of query.words) {
      if (person.words.indexOf(word) < 0) return false;
    }
    return true;
  }

  // More than this many found are counted but not all listed: a page of
  // tens of thousands of links helps no one.
  const listedAtMost = 1000;

  function people() {
    const names = window.kinscribeNames;
    if (!names || !Array.isArray(names.people)) return null;
    const list = [];
    for (const p of names.people) {
      if (!p || !Number.isInteger(p.r) || p.r <= 0) continue;
      list.push({
        rin: p.r,
        name: String(p.n || ""),
        years: String(p.y || ""),
        words: " " + String(p.w || ""),
        soundex: String(p.x || ""),
        birth: Number.isInteger(p.b) ? p.b : 0,
        death: Number.isInteger(p.d) ? p.d : 0,
      });
    }
    return list;
  }

  function start() {
    const results = document.getElementById("results");
    if (!results) return;
    let summary = document.getElementById("summary");
    if (!summary) {
      summary = document.createElement("p");
      summary.id = "summary";
      summary.setAttribute("role", "status");
      results.parentNode.insertBefore(summary, results);
    }
    const everyone = people();
    if (everyone === null) {
      summary.textContent = "The list of names (names.js) could not be read: use the surname pages.";
      return;
    }

    function show(text) {
      const query = parseQuery(text);
      const asked = query.words.length + query.codes.length + query.years.length > 0;
      const found = [];
      if (asked) {
        for (const person of everyone) {
          if (matches(person, query)) found.push(person);
        }
      }
      const items = document.createDocumentFragment();
      for (const person of found.slice(0, listedAtMost)) {
        const item = document.createElement("li");
        item.setAttribute("data-rin", String(person.rin));
        const link = document.createElement("a");
        link.setAttribute("href", "people/" + person.rin + ".html");
        link.textContent = person.name;
        item.appendChild(link);
        if (person.years !== "") {
          const years = document.createElement("span");
          years.className = "years";
          years.textContent = person.years;
          item.appendChild(document.createTextNode(" "));
          item.appendChild(years);
        }
        items.appendChild(item);
      }
      results.textContent = "";
      results.appendChild(items);
      // The page says how to search; nothing is said before a query.
      if (!asked) {
        summary.textContent = "";
      } else if (found.length === 0) {
        summary.textContent = "No one found.";
      } else {
        const count = found.length === 1 ? "1 person found" : found.length + " people found";
        summary.textContent =
          found.length > listedAtMost
            ? count + "; the first " + listedAtMost + " are listed: add a word or a year to narrow the search."
            : count + ".";
      }
    }

    const box = document.querySelector('input[name="q"]');
    const typed = new URLSearchParams(window.location.search).get("q") || "";
    if (box) {
      box.value = typed;
      box.addEventListener("input", () => show(box.value));
    }
    show(typed);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
)js";

// A text as a JavaScript string literal of ASCII alone, so that the script
// reads the same whatever character set it is served in.
std::string scriptString(std::string_view utf8) {
    std::string literal = "\"";
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> character = nextUtf8Character(utf8, pos);
        // nextUtf8Character moves pos past the character it reads; the loop relies on that to end.
        if (!character) {
            // A byte that starts no readable character is dropped, and stepping over it keeps the
            // loop going.
            ++pos;
            continue;
        }
        const char32_t c = *character;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            literal += static_cast<char>(c);
            continue;
        }
        // The glyphs of the code page all lie in the Basic Multilingual Plane.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c & 0xFFFF));
        literal += escape;
    }
    return literal + '"';
}

// Each entry of the table is a pair, the character and its folded form, as the Map constructor
// takes them. A character without an entry is folded to "?" by the script.
std::string buildScript() {
    std::string script(scriptStart);
    script += '[';
    // The counter is an int because a byte could never pass 0xFF and the loop would not end. ASCII
    // is left out: the script's fold handles it by itself.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string stored(1, static_cast<char>(byte));
        if (byte > 0x80) script += ',';
        // Starts a new line at every fourth entry, the first included, since 0x80 divides by four.
        script += (byte % 4 == 0) ? "\n    [" : "[";
        // The key is the character as a browser reads it from the query, while the value below is
        // folded in the code page first and only then turned into UTF-8.
        script += scriptString(utf8Encode(cp437Glyph(static_cast<std::uint8_t>(byte))));
        script += ',';
        script += scriptString(cp437GlyphsAsUtf8(foldForMatching(stored)));
        script += ']';
    }
    // From U+00C0 to U+017F, the letters of Latin-1 and Latin Extended-A. The comma can come first
    // in each entry because the loop above has already written some.
    for (char32_t letter = 0xC0; letter < 0x180; ++letter) {
        const int byte = cp437SearchByte(letter);
        // Letters that the code page holds are in the table already, and a second entry for a key
        // would replace the first. Those with no byte to search by get no entry.
        if (cp437FromUnicode(letter) >= 0 || byte < 0) continue;
        script += ",[";
        script += scriptString(utf8Encode(letter));
        script += ',';
        script += scriptString(cp437GlyphsAsUtf8(foldForMatching(std::string(1, static_cast<char>(byte)))));
        script += ']';
    }
    // Closes the array alone; the bracket of the Map call comes with scriptEnd.
    script += "\n  ]";
    script += scriptEnd;
    return script;
}

}  // namespace

// The view points into a string that lasts until the program ends, so callers may keep it.
std::string_view siteSearchScript() {
    // Built at the first call and shared by later ones; the language makes this first building
    // happen once even when threads call together.
    static const std::string script = buildScript();
    return script;
}
