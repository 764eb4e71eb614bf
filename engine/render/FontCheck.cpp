/*
 * Decides whether a font file can be read without a read leaving its bytes, and answers with the
 * reason for refusing it or with nothing when it passes. Refusal drives the work: it has the table
 * directory turned into spans, checks the counts that later steps lean on, then walks the
 * character map, the outlines, the kerning and the pair positioning. Each step returns at its
 * first fault, so a later one may rely on what an earlier one proved. The outline walk shares one
 * record of finished glyphs, which composites use to look up their parts. Kerning and pair
 * positioning may be absent; the other tables are required.
 */
#include "engine/render/internal/FontCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Engine::FontCheck {
namespace {

// Composite glyphs are drawn by recursion, once per level and per component.
constexpr int MAX_COMPOSITE_DEPTH = 8;
// Points a glyph may have once its components are put together.
constexpr uint64_t MAX_GLYPH_POINTS = 1u << 16;

// A range of the file: every read goes through one and fails outside it.
struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;

    // Compares count with what is left after `at` instead of adding the two, so large values from
    // the file cannot wrap round. With size 10, at 8 and count 4 it compares 4 with 2 and fails.
    // The readers below do no check of their own: call this first for the bytes they take.
    bool Has(size_t at, size_t count) const { return at <= size && count <= size - at; }
    uint32_t U8(size_t at) const { return data[at]; }
    // Font numbers are stored high byte first, whatever the machine's own order: bytes 01 02 give
    // 0x0102, which is 258.
    uint32_t U16(size_t at) const { return (uint32_t{data[at]} << 8) | data[at + 1]; }
    // The cast to 16 bits brings the sign back: bytes FF FF read as 65535 and become -1, the kind
    // of value that marks a composite glyph.
    int32_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }
    // The part from `at` to the end (empty when `at` is past it).
    Span From(size_t at) const { return at <= size ? Span{data + at, size - at} : Span{}; }
};

// The tables as ranges of the same file bytes, nothing is copied. A null data pointer means the
// directory had no such entry, which is how the optional kern and gpos are told from ones that are
// present but too short.
struct Tables {
    Span cmap, head, hhea, hmtx, loca, glyf, maxp, kern, gpos;
};

// Fills the spans by matching each directory entry against the wanted tags. On success the seven
// required tables exist and lie within the file, and head, hhea and maxp are long enough for their
// fixed fields.
std::optional<std::string> ReadDirectory(Span file, Tables& tables) {
    if (!file.Has(0, 12)) return "it is shorter than a font header";
    const uint32_t version = file.U32(0);
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */) {
        return "it is not a TrueType font (an OpenType CFF face or a collection is not read)";
    }
    const size_t count = file.U16(4);
    if (!file.Has(12, count * 16)) return "its table directory runs past its end";
    struct Wanted {
        const char* tag;
        Span* table;
    };
    const Wanted wanted[] = {{"cmap", &tables.cmap}, {"head", &tables.head}, {"hhea", &tables.hhea},
                             {"hmtx", &tables.hmtx}, {"loca", &tables.loca}, {"glyf", &tables.glyf},
                             {"maxp", &tables.maxp}, {"kern", &tables.kern}, {"GPOS", &tables.gpos}};
    for (size_t i = 0; i < count; ++i) {
        // The header takes 12 bytes and each entry 16: the tag, a checksum that is not looked at,
        // then the offset at 8 and the length at 12. Entry 2 so begins at byte 44.
        const size_t entry = 12 + 16 * i;
        for (const Wanted& w : wanted) {
            // The first entry of a tag is the one that is read.
            if (std::memcmp(file.data + entry, w.tag, 4) != 0 || w.table->data) continue;
            const size_t offset = file.U32(entry + 8), length = file.U32(entry + 12);
            if (!file.Has(offset, length)) return std::string("its '") + w.tag + "' table runs past its end";
            *w.table = Span{file.data + offset, length};
        }
    }
    for (const Wanted& w : wanted) {
        if (w.table == &tables.kern || w.table == &tables.gpos) continue;
        if (!w.table->data) return std::string("it has no '") + w.tag + "' table";
    }
    // These lengths cover the fields read later with no further check: the em at 18 and the index
    // format at 50 in head, the metric count at 34 in hhea, the glyph count at 4 in maxp.
    if (!tables.head.Has(0, 54) || !tables.hhea.Has(0, 36) || !tables.maxp.Has(0, 6)) {
        return "its head, hhea or maxp table is too short";
    }
    return std::nullopt;
}

// The character map subtable the reader picks: the last Unicode one.
std::optional<std::string> CheckCharacterMap(Span cmap) {
    if (!cmap.Has(0, 4)) return "its character map is too short";
    const size_t records = cmap.U16(2);
    if (!cmap.Has(4, records * 8)) return "its character map's records run past it";
    std::optional<size_t> picked;
    for (size_t i = 0; i < records; ++i) {
        const size_t record = 4 + 8 * i;
        const uint32_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
        // There is no break here, so a later match replaces an earlier one and the last one wins.
        // Stopping at the first would check another subtable than the one that gets used.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) picked = cmap.U32(record + 4);
    }
    if (!picked) return "it maps no Unicode characters";
    const Span map = cmap.From(*picked);
    if (!map.Has(0, 4)) return "its character map points past itself";
    const uint32_t format = map.U16(0);
    const char* const damaged = "its character map is damaged";
    switch (format) {
        case 0:
            // Format 0 states its own length at byte 2. It must fit in what is left of the table
            // and at least cover the 6 bytes of its header.
            if (!map.Has(0, map.U16(2)) || map.U16(2) < 6) return damaged;
            return std::nullopt;
        case 6:
            if (!map.Has(0, 10) || !map.Has(10, size_t{map.U16(8)} * 2)) return damaged;
            return std::nullopt;
        case 12:
        case 13:
            // The group count has 32 bits, so the product is taken in 64. A count of 357913942
            // times 12 is 4294967304, which would wrap to 8 in 32 bits and pass.
            if (!map.Has(0, 16) || !map.Has(16, uint64_t{map.U32(12)} * 12)) return damaged;
            return std::nullopt;
        case 4: {
            if (!map.Has(0, 14)) return damaged;
            // The header stores twice the segment count, hence the shift.
            const uint32_t segments = map.U16(6) >> 1;
            // The search steps through the segments by the header's own numbers: they must be the
            // ones its segment count gives, or the search walks out of the table.
            uint32_t range = 1, selector = 0;
            // Finds the largest power of two that is not above the segment count, and its
            // exponent. Five segments give range 4 and selector 2, so the header must hold 8, 2
            // and 10 - 8 = 2.
            while (range * 2 <= segments) {
                range *= 2;
                ++selector;
            }
            if (segments == 0 || map.U16(8) != range * 2 || map.U16(10) != selector ||
                map.U16(12) != segments * 2 - range * 2) {
                return damaged;
            }
            // Four arrays of two bytes per segment follow the 14 byte header, with two bytes of
            // padding after the first: segments * 8 + 2 in all. This covers the reads in the loop
            // below.
            if (!map.Has(14, size_t{segments} * 8 + 2)) return damaged;
            for (uint32_t s = 0; s < segments; ++s) {
                const uint32_t end = map.U16(14 + 2 * s), start = map.U16(16 + 2 * segments + 2 * s);
                const size_t rangeAt = 16 + 6 * size_t{segments} + 2 * s;
                const uint32_t rangeOffset = map.U16(rangeAt);
                if (start > end) return damaged;
                // A range offset counts from the place where it is stored itself, and leads to one
                // two-byte glyph number per character. A segment from 65 to 90 needs 26 of them,
                // 52 bytes. Zero means the segment has no such list.
                if (rangeOffset != 0 && !map.Has(rangeAt + rangeOffset, (size_t{end} - start + 1) * 2)) return damaged;
            }
            return std::nullopt;
        }
        default:
            return "its character map is of a kind that is not read (format " + std::to_string(format) + ")";
    }
}

// What one walk over the outlines shares between its recursive calls. The vectors are indexed by
// glyph number, and offsets has one entry more so that glyph i ends where i + 1 begins.
struct Glyphs {
    Span glyf;
    std::vector<uint32_t> offsets;  // numGlyphs + 1
    std::vector<int8_t> state;      // 0 unchecked, 1 being checked, 2 checked
    std::vector<uint64_t> points;   // of a checked glyph, its components put together
};

// A simple outline: every array its counts declare lies within the glyph.
std::optional<std::string> CheckSimple(Span glyph, uint32_t contours, uint64_t& points) {
    if (!glyph.Has(10, size_t{contours} * 2 + 2)) return "an outline runs past its glyph";
    uint32_t previous = 0;
    for (uint32_t c = 0; c < contours; ++c) {
        const uint32_t end = glyph.U16(10 + 2 * c);
        // Each entry is the index of a contour's last point, so strictly rising values mean that
        // no contour is empty and that the last entry gives the point count. Ends of 3 and 7 make
        // 8 points.
        if (c > 0 && end <= previous) return "an outline's contours are out of order";
        previous = end;
    }
    const size_t count = size_t{previous} + 1;
    const size_t instructions = glyph.U16(10 + 2 * contours);
    size_t at = 12 + size_t{contours} * 2;
    if (!glyph.Has(at, instructions)) return "an outline runs past its glyph";
    at += instructions;
    // The flags come in runs (a flag with its repeat count): the coordinates' sizes are summed a run
    // at a time from a table of what each flag gives them, so a glyph costs its flag bytes.
    static constexpr auto COORDINATE_BYTES = [] {
        std::array<uint8_t, 256> bytes{};
        for (size_t f = 0; f < bytes.size(); ++f) {
            bytes[f] = static_cast<uint8_t>(((f & 2) ? 1 : (f & 16) ? 0 : 2) + ((f & 4) ? 1 : (f & 32) ? 0 : 2));
        }
        return bytes;
    }();
    const uint8_t* next = glyph.data + at;
    const uint8_t* const end = glyph.data + glyph.size;
    size_t coordinates = 0;
    uint8_t flag = 0;
    for (size_t read = 0; read < count;) {
        // Most outlines repeat no flag: eight at a time while none of them does.
        uint64_t eight = 0;
        if (count - read >= 8 && end - next >= 8) std::memcpy(&eight, next, sizeof eight);
        // The mask tests the repeat bit, 8, in all eight bytes at once, so byte order does not
        // matter. Zero stands for not loaded; eight flags that really are zero also take the
        // slower path below, which counts them the same.
        if (eight && !(eight & 0x0808080808080808u)) {
            for (int i = 0; i < 8; ++i) coordinates += COORDINATE_BYTES[next[i]];
            flag = next[7];
            next += 8;
            read += 8;
            continue;
        }
        if (next == end) return "an outline runs past its glyph";
        // The flag outlives the loop on both paths, because the check on the last contour needs
        // the flag of the very last point.
        flag = *next++;
        size_t run = 1;
        if (flag & 8) {
            if (next == end) return "an outline runs past its glyph";
            // A run past the last point stops at it, as the reader does.
            run = std::min<size_t>(size_t{1} + *next++, count - read);
        }
        read += run;
        coordinates += run * COORDINATE_BYTES[flag];
    }
    // The x and y coordinates follow the flags, so the glyph must hold the flags' end plus the
    // summed sizes. Their values are not looked at.
    at = static_cast<size_t>(next - glyph.data) + coordinates;
    if (at > glyph.size) return "an outline runs past its glyph";
    // A last contour of one point off the curve makes the reader look one point past the outline.
    const uint32_t lastStart = contours > 1 ? glyph.U16(10 + 2 * (contours - 2)) + 1 : 0;
    if (lastStart == previous && !(flag & 1)) return "an outline ends on a lone control point";
    // Two points are added for each contour, so 8 points in 2 contours count as 12 toward a
    // composite's limit.
    points = count + 2 * uint64_t{contours};
    return std::nullopt;
}

// Checks one glyph and, through recursion, the parts it is made of. A glyph already finished
// returns at once with its point count kept, so a part shared by many composites is walked once.
// The caller makes sure that index is below the glyph count.
std::optional<std::string> CheckGlyph(Glyphs& glyphs, uint32_t index, int depth) {
    if (glyphs.state[index] == 2) return std::nullopt;
    if (glyphs.state[index] == 1) return "a composite glyph contains itself";
    if (depth > MAX_COMPOSITE_DEPTH) return "composite glyphs nest too deep";
    const uint32_t begin = glyphs.offsets[index], end = glyphs.offsets[index + 1];
    glyphs.points[index] = 0;
    // Equal offsets mean a glyph without an outline, such as a space. It passes with zero points.
    if (begin == end) {
        glyphs.state[index] = 2;
        return std::nullopt;
    }
    const Span glyph{glyphs.glyf.data + begin, size_t{end} - begin};
    if (!glyph.Has(0, 10)) return "a glyph is shorter than its header";
    const int32_t contours = glyph.S16(0);
    // Marked before its parts are followed, so a part that leads back here meets state 1 and is
    // refused instead of recursing on. A refusal leaves the mark in place, which does no harm as
    // it ends the whole check.
    glyphs.state[index] = 1;
    uint64_t points = 0;
    if (contours > 0) {
        if (auto refused = CheckSimple(glyph, static_cast<uint32_t>(contours), points)) return refused;
    } else if (contours < 0) {
        size_t at = 10;
        for (bool more = true; more;) {
            if (!glyph.Has(at, 4)) return "a composite glyph runs past its end";
            const uint32_t flags = glyph.U16(at), part = glyph.U16(at + 2);
            at += 4;
            // Components placed on each other's points are not read.
            if (!(flags & 2)) return "a composite glyph places a part by its points";
            // The size of a component depends on its flags: two offsets of two bytes or of one,
            // then a transform of one, two or four 16-bit numbers, or none. Flags 0x23 mean word
            // offsets and more parts to come, 4 + 4 = 8 bytes in all.
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (at > glyph.size) return "a composite glyph runs past its end";
            // offsets holds one entry more than there are glyphs. With 100 glyphs part 99 gives
            // 100 against 101 and passes, part 100 is refused.
            if (part + 1 >= glyphs.offsets.size()) return "a composite glyph names a glyph the font lacks";
            if (auto refused = CheckGlyph(glyphs, part, depth + 1)) return refused;
            // The part is finished by now, so its total is final. A part used twice counts twice,
            // as it is drawn twice.
            points += glyphs.points[part];
            if (points > MAX_GLYPH_POINTS) return "a composite glyph has too many points";
            more = flags & 0x20;
        }
    }
    glyphs.points[index] = points;
    glyphs.state[index] = 2;
    return std::nullopt;
}

std::optional<std::string> CheckOutlines(const Tables& t, uint32_t glyphCount) {
    // A negative format turns into a large unsigned number here and is refused by the same
    // comparison.
    const uint32_t format = t.head.S16(50);
    if (format > 1) return "its glyph index is of an unknown format";
    const size_t entry = format == 0 ? 2 : 4;
    if (!t.loca.Has(0, (size_t{glyphCount} + 1) * entry)) return "its glyph index is shorter than its glyphs";
    Glyphs glyphs{t.glyf, std::vector<uint32_t>(glyphCount + 1), std::vector<int8_t>(glyphCount),
                  std::vector<uint64_t>(glyphCount)};
    for (uint32_t i = 0; i <= glyphCount; ++i) {
        // The short form stores half the offset: a stored 300 means byte 600.
        const uint32_t offset = format == 0 ? t.loca.U16(i * 2) * 2 : t.loca.U32(i * 4);
        // Offsets that never fall and stay within glyf give CheckGlyph a begin not above its end,
        // and a span inside the table.
        if (offset > t.glyf.size || (i > 0 && offset < glyphs.offsets[i - 1])) return "its glyph index is damaged";
        glyphs.offsets[i] = offset;
    }
    for (uint32_t i = 0; i < glyphCount; ++i) {
        if (auto refused = CheckGlyph(glyphs, i, 0)) return refused;
    }
    return std::nullopt;
}

std::optional<std::string> CheckKerning(Span kern) {
    if (!kern.data) return std::nullopt;
    const char* const damaged = "its kerning table is damaged";
    if (!kern.Has(0, 4)) return damaged;
    // No subtables means nothing to check. Otherwise the first one alone is looked at, and only
    // when its coverage field is exactly 1; its pairs take 6 bytes each from byte 18.
    if (kern.U16(2) < 1) return std::nullopt;
    if (!kern.Has(0, 18)) return damaged;
    if (kern.U16(8) != 1) return std::nullopt;
    if (!kern.Has(18, size_t{kern.U16(10)} * 6)) return damaged;
    return std::nullopt;
}

// The largest index a coverage table can give, or nothing when it is damaged.
std::optional<int64_t> CoverageReach(Span coverage) {
    if (!coverage.Has(0, 4)) return std::nullopt;
    const size_t count = coverage.U16(2);
    switch (coverage.U16(0)) {
        case 1:
            if (!coverage.Has(4, count * 2)) return std::nullopt;
            return static_cast<int64_t>(count) - 1;
        case 2: {
            if (!coverage.Has(4, count * 6)) return std::nullopt;
            int64_t reach = -1;
            for (size_t r = 0; r < count; ++r) {
                const int64_t start = coverage.U16(4 + 6 * r), end = coverage.U16(6 + 6 * r);
                // A range's last glyph gets the range's first index plus its distance from the
                // start. Glyphs 10 to 14 from index 5 reach 9. No ranges leave -1, which the
                // caller takes as covering nothing.
                reach = std::max(reach, coverage.U16(8 + 6 * r) + end - start);
            }
            return reach;
        }
        default:
            return -1;  // read as covering nothing
    }
}

// Tells whether the class array (format 1) or the class ranges (format 2) that the header counts
// lie within the table.
bool ClassesHold(Span classes) {
    if (!classes.Has(0, 4)) return false;
    switch (classes.U16(0)) {
        case 1:
            return classes.Has(0, 6) && classes.Has(6, size_t{classes.U16(4)} * 2);
        case 2:
            return classes.Has(4, size_t{classes.U16(2)} * 6);
        default:
            return true;  // read as no class
    }
}

// The pair adjustments the reader takes from GPOS: lookups of type 2 whose values are x advances.
std::optional<std::string> CheckPairPositions(Span gpos) {
    if (!gpos.data) return std::nullopt;
    const char* const damaged = "its glyph positioning table is damaged";
    if (!gpos.Has(0, 10)) return damaged;
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return std::nullopt;
    const Span lookups = gpos.From(gpos.U16(8));
    if (!lookups.Has(0, 2) || !lookups.Has(2, size_t{lookups.U16(0)} * 2)) return damaged;
    for (size_t l = 0; l < lookups.U16(0); ++l) {
        const Span lookup = lookups.From(lookups.U16(2 + 2 * l));
        if (!lookup.Has(0, 6) || !lookup.Has(6, size_t{lookup.U16(4)} * 2)) return damaged;
        if (lookup.U16(0) != 2) continue;
        for (size_t s = 0; s < lookup.U16(4); ++s) {
            const Span table = lookup.From(lookup.U16(6 + 2 * s));
            if (!table.Has(0, 8)) return damaged;
            const std::optional<int64_t> reach = CoverageReach(table.From(table.U16(2)));
            if (!reach) return damaged;
            if (*reach < 0 || table.U16(4) != 4 || table.U16(6) != 0) continue;
            if (table.U16(0) == 1) {
                if (!table.Has(10, static_cast<size_t>(*reach + 1) * 2)) return damaged;
                // The subtable's own set count may be below what the coverage reaches, and the
                // sets past either number are not followed. A reach of 4 with 3 sets checks 3.
                const int64_t sets = std::min<int64_t>(table.U16(8), *reach + 1);
                for (int64_t p = 0; p < sets; ++p) {
                    const Span pairs = table.From(table.U16(10 + 2 * static_cast<size_t>(p)));
                    if (!pairs.Has(0, 2) || !pairs.Has(2, size_t{pairs.U16(0)} * 4)) return damaged;
                }
            } else if (table.U16(0) == 2) {
                // The class form holds a grid with one two-byte value per pair of classes: 10 by
                // 20 classes need 400 bytes from byte 16.
                if (!table.Has(0, 16) || !ClassesHold(table.From(table.U16(8))) ||
                    !ClassesHold(table.From(table.U16(10))) ||
                    !table.Has(16, size_t{table.U16(12)} * table.U16(14) * 2)) {
                    return damaged;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The directory comes first, since it proves the lengths that the field reads below depend on.
std::optional<std::string> Refusal(std::span<const uint8_t> bytes) {
    const Span file{bytes.data(), bytes.size()};
    Tables tables;
    if (auto refused = ReadDirectory(file, tables)) return refused;
    const uint32_t glyphCount = tables.maxp.U16(4);
    if (glyphCount == 0) return "it has no glyphs";
    const uint32_t unitsPerEm = tables.head.U16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "its em of " + std::to_string(unitsPerEm) + " units is not real";
    const uint32_t longMetrics = tables.hhea.U16(34);
    // The first longMetrics glyphs have 4 bytes each, the rest 2. For 100 glyphs with 40 long ones
    // that is 160 + 120 = 280 bytes. The comparison with glyphCount stands first so that the
    // subtraction cannot go below zero.
    if (longMetrics == 0 || longMetrics > glyphCount ||
        !tables.hmtx.Has(0, size_t{longMetrics} * 4 + (size_t{glyphCount} - longMetrics) * 2)) {
        return "its horizontal metrics are shorter than its glyphs";
    }
    if (auto refused = CheckCharacterMap(tables.cmap)) return refused;
    if (auto refused = CheckOutlines(tables, glyphCount)) return refused;
    if (auto refused = CheckKerning(tables.kern)) return refused;
    if (auto refused = CheckPairPositions(tables.gpos)) return refused;
    return std::nullopt;
}

}  // namespace Engine::FontCheck
