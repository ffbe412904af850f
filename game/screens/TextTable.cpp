/*
 * Fills a map from keyword id to text by walking a token scanner over a packed file, and offers
 * helpers for reading and tidying such texts. The loader looks for a keyword followed by a comma
 * and lets readCells consume the rest of the line. readCells stops on the line-end token without
 * passing it; the loader's own loop steps over it.
 */
#include "game/screens/TextTable.h"

#include "commonlib/resources/ArcStream.h"

using QZCommonLib::TextScanner;

namespace {

bool atLineEnd(int kind) { return (kind & (TextScanner::EndOfLine | TextScanner::EndOfInput)) != 0; }

// The cells after "KEY," up to the end of the line.
std::string readCells(TextScanner& scanner) {
    // Commas are counted and written as line breaks only when another text follows, so trailing
    // ones leave nothing: the cells "a,,b," give a, two line breaks, then b.
    std::string text;
    int commas = 0;
    while (!atLineEnd(scanner.kind)) {
        if (scanner.text == ",") {
            ++commas;
        } else {
            text.append(static_cast<size_t>(commas), '\n');
            text += scanner.text;
            commas = 0;
        }
        scanner.next();
    }
    return text;
}

}  // namespace

bool loadTextTable(TextTable& table, const std::string& name, const QZCommonLib::TextScannerKeyword* keywords) {
    QZCommonLib::iarcstream in(name, std::ios::in | std::ios::binary);
    if (in.fail()) {
        in.close();
        return false;
    }
    TextScanner scanner(in, keywords);
    // Set before the first token is read: readCells finds the end of an entry by the line-end
    // token.
    scanner.endOfLineToken = true;
    scanner.commentChar = '#';
    scanner.next();
    while ((scanner.kind & TextScanner::EndOfInput) == 0) {
        if ((scanner.kind & TextScanner::Word) != 0 && scanner.id >= 0) {
            const int key = scanner.id;
            scanner.next();
            if (scanner.acceptChar(',')) {
                // readCells runs even when the key is already present, so a repeated key's line is
                // still consumed although its text is dropped.
                table.emplace(key, readCells(scanner));
                if ((scanner.kind & TextScanner::EndOfInput) != 0) scanner.skipLine();
            }
        }
        scanner.next();
    }
    in.close();
    return true;
}

std::string replaceEscapedNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both characters are dropped and nothing takes their place: a, backslash, n, b becomes
        // "ab". The bounds test keeps a lone backslash at the end.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

const std::string& textOf(const TextTable& table, int key) {
    static const std::string empty;
    const auto it = table.find(key);
    return it != table.end() ? it->second : empty;
}
