#include "engine/core/internal/FormatParts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine::FormatDetail {
namespace {

constexpr std::string_view PER_MILLE = "\xE2\x80\xB0";  // U+2030

// One section of a custom numeric pattern, as scanned before any output.
struct CustomSection {
    int digitCount = 0;   // '#' and '0' placeholders
    int decimalPos = -1;  // placeholders before the first '.'
    int firstZero = 0x7FFFFFFF;
    int lastZero = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeparators = false;
    bool scientific = false;
    int scaleAdjust = 0;  // powers of ten from '%', per mille and scaling commas
};

bool IsPerMille(std::string_view format, std::size_t at) { return format.substr(at, PER_MILLE.size()) == PER_MILLE; }

// Start of section 0, 1 or 2 (positive, negative, zero); a missing or empty section falls back to 0.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {}
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// A comma among the integer placeholders: a run of them marks where grouping or scaling applies;
// commas apart from each other mean grouping.
void ScanComma(CustomSection& info) {
    if (info.digitCount == 0 || info.decimalPos >= 0) return;
    if (info.thousandPos >= 0) {
        if (info.thousandPos == info.digitCount) {
            ++info.thousandCount;
            return;
        }
        info.thousandSeparators = true;
    }
    info.thousandPos = info.digitCount;
    info.thousandCount = 1;
}

CustomSection ScanSection(std::string_view format, std::size_t src) {
    CustomSection info;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == ';') break;
        switch (ch) {
            case '#':
                ++info.digitCount;
                break;
            case '0':
                if (info.firstZero == 0x7FFFFFFF) info.firstZero = info.digitCount;
                ++info.digitCount;
                info.lastZero = info.digitCount;
                break;
            case '.':
                if (info.decimalPos < 0) info.decimalPos = info.digitCount;
                break;
            case ',':
                ScanComma(info);
                break;
            case '%':
                info.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {}
                break;
            case '\\':
                if (src < format.size()) ++src;
                break;
            case 'E':
            case 'e':
                if ((src < format.size() && format[src] == '0') ||
                    (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                    while (++src < format.size() && format[src] == '0') {}
                    info.scientific = true;
                }
                break;
            default:
                if (IsPerMille(format, src - 1)) {
                    info.scaleAdjust += 3;
                    src += PER_MILLE.size() - 1;
                }
                break;
        }
    }
    if (info.decimalPos < 0) info.decimalPos = info.digitCount;
    if (info.thousandPos >= 0) {
        // Commas right before the point (or the end) scale by thousands instead of grouping.
        if (info.thousandPos == info.decimalPos) {
            info.scaleAdjust -= info.thousandCount * 3;
        } else {
            info.thousandSeparators = true;
        }
    }
    return info;
}

// Picks the section for the number (positive, negative or zero) and rounds the number to the digits
// that section shows. A number that rounds away to zero moves to the zero section, when there is one.
std::size_t ChooseSection(std::string_view format, DecimalNumber& number, CustomSection& info) {
    std::size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    while (true) {
        info = ScanSection(format, section);
        if (number.digits.empty()) {
            if (!number.floating) number.negative = false;
            number.scale = 0;
            return section;
        }
        number.scale += info.scaleAdjust;
        const int keep = info.scientific ? info.digitCount : number.scale + info.digitCount - info.decimalPos;
        RoundHalfUp(number, keep);
        if (!number.digits.empty()) return section;
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection == section) return section;
        section = zeroSection;
    }
}

// Where the digits of a number fall against the placeholders of its section. Positions count
// integer places down from the point (1 is the units), fraction places are 0, -1, ...
struct CustomLayout {
    int firstZero = 0;            // integer positions at and below it always show a digit
    int lastZero = 0;             // fraction positions above it always show a digit
    int digitPos = 0;             // position of the next placeholder
    int adjust = 0;               // digits beyond (> 0) or short of (< 0) the integer placeholders
    std::vector<int> separators;  // integer positions after which a separator follows, largest first
};

CustomLayout LayOut(const CustomSection& info, const DecimalNumber& number) {
    CustomLayout layout;
    layout.firstZero = info.firstZero < info.decimalPos ? info.decimalPos - info.firstZero : 0;
    layout.lastZero = info.lastZero > info.decimalPos ? info.decimalPos - info.lastZero : 0;
    if (info.scientific) {
        layout.digitPos = info.decimalPos;
    } else {
        layout.digitPos = std::max(number.scale, info.decimalPos);
        layout.adjust = number.scale - info.decimalPos;
    }
    if (info.thousandSeparators) {
        const int totalDigits = layout.digitPos + std::min(layout.adjust, 0);
        const int shown = std::max(layout.firstZero, totalDigits);
        for (int group = 3; shown > group; group += 3) layout.separators.push_back(group);
    }
    return layout;
}

// Writes one section of a pattern character by character, placing the digits as LayOut says.
class SectionWriter {
public:
    SectionWriter(const DecimalNumber& number, const CustomSection& info)
        : _number(number),
          _info(info),
          _layout(LayOut(info, number)),
          _exponentPending(info.scientific),
          _nextSeparator(static_cast<int>(_layout.separators.size()) - 1) {}

    std::string Write(std::string_view format, std::size_t src) {
        while (src < format.size()) {
            const char ch = format[src++];
            if (ch == ';') break;
            if (_layout.adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) WriteExcessDigits();
            switch (ch) {
                case '#':
                case '0':
                    WritePlaceholder();
                    break;
                case '.':
                    WritePoint();
                    break;
                case '%':
                    _text += '%';
                    break;
                case ',':
                    break;
                case '\'':
                case '"':
                    while (src < format.size() && format[src] != ch) _text += format[src++];
                    if (src < format.size()) ++src;
                    break;
                case '\\':
                    if (src < format.size()) _text += format[src++];
                    break;
                case 'E':
                case 'e':
                    WriteExponent(ch, format, src);
                    break;
                default:
                    if (IsPerMille(format, src - 1)) {
                        _text += PER_MILLE;
                        src += PER_MILLE.size() - 1;
                    } else {
                        _text += ch;
                    }
                    break;
            }
        }
        return std::move(_text);
    }

private:
    void SeparatorAfter(int position) {
        if (_nextSeparator >= 0 && position > 1 &&
            position == _layout.separators[static_cast<std::size_t>(_nextSeparator)] + 1) {
            _text += ',';
            --_nextSeparator;
        }
    }

    // More integer digits than placeholders: all of them go before the first placeholder.
    void WriteExcessDigits() {
        for (; _layout.adjust > 0; --_layout.adjust, --_layout.digitPos) {
            _text += _number.DigitAt(_digit++);
            SeparatorAfter(_layout.digitPos);
        }
    }

    void WritePlaceholder() {
        char shown = 0;
        if (_layout.adjust < 0) {
            ++_layout.adjust;
            if (_layout.digitPos <= _layout.firstZero) shown = '0';
        } else if (_digit < _number.digits.size()) {
            shown = _number.digits[_digit++];
        } else if (_layout.digitPos > _layout.lastZero) {
            shown = '0';
        }
        if (shown != 0) {
            _text += shown;
            SeparatorAfter(_layout.digitPos);
        }
        --_layout.digitPos;
    }

    void WritePoint() {
        if (_layout.digitPos != 0 || _pointWritten) return;
        if (_layout.lastZero < 0 || (_info.decimalPos < _info.digitCount && _digit < _number.digits.size())) {
            _text += '.';
            _pointWritten = true;
        }
    }

    // `ch` is an 'E' or 'e' just read; `src` moves past the sign and zeros it takes. Only the first
    // exponent of a scientific section is one; later ones are copied as text.
    void WriteExponent(char ch, std::string_view format, std::size_t& src) {
        if (!_exponentPending) {
            _text += ch;
            if (src < format.size()) {
                if (format[src] == '+' || format[src] == '-') _text += format[src++];
                while (src < format.size() && format[src] == '0') _text += format[src++];
            }
            return;
        }
        bool positiveSign = false;
        int zeros = 0;
        if (src < format.size() && format[src] == '0') {
            ++zeros;
        } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
        } else if (!(src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')) {
            _text += ch;
            return;
        }
        while (++src < format.size() && format[src] == '0') ++zeros;
        const int exponent = _number.digits.empty() ? 0 : _number.scale - _info.decimalPos;
        AppendExponent(_text, exponent, ch, std::min(zeros, 10), positiveSign);
        _exponentPending = false;
    }

    const DecimalNumber& _number;
    const CustomSection& _info;
    CustomLayout _layout;
    bool _exponentPending;
    int _nextSeparator;
    std::size_t _digit = 0;
    bool _pointWritten = false;
    std::string _text;
};

}  // namespace

void AppendCustom(std::string& out, DecimalNumber number, std::string_view format) {
    CustomSection info;
    const std::size_t section = ChooseSection(format, number, info);
    const std::string text = SectionWriter(number, info).Write(format, section);
    // Only the positive section gets a sign of its own, and not when a fraction shows nothing.
    if (number.negative && section == 0 && (number.scale != 0 || !text.empty())) out += '-';
    out += text;
}

}  // namespace Engine::FormatDetail
