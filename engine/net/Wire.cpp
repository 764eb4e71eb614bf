/*
 * Turns the session protocol's messages into bytes and back, and holds the checks on names,
 * declarations and addresses that go with them. One set of Serialize templates describes the
 * layouts: run with a Writer it appends bytes, run with a Reader it fills the struct, so both
 * directions share one field order. A message is a type byte followed by its fields, little-endian
 * and unpadded. Encode supplies the type byte; Decode checks it, requires the bytes to be used up
 * exactly, and for some messages checks the content too. The Writer enforces no limits, so senders
 * have to keep within them. Region probes have their own small format, built and read by hand.
 */
#include "engine/net/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Engine::Wire {

// The variant's index is the type, so the alternatives of PropertyValue and the values of
// PropertyType have to stay in the same order.
PropertyType TypeOf(const PropertyValue& value) { return static_cast<PropertyType>(value.index()); }

// Compares floats by their bits, not with ==: a NaN equals the same NaN, while 0.0 and -0.0 count
// as different. Values of different types are never the same, even int 1 and float 1.
bool SameValue(const PropertyValue& a, const PropertyValue& b) {
    if (a.index() != b.index()) return false;
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    if (auto* fa = std::get_if<float>(&a)) return bits(*fa) == bits(std::get<float>(b));
    if (auto* va = std::get_if<Vector3>(&a)) {
        const Vector3& vb = std::get<Vector3>(b);
        return bits(va->x) == bits(vb.x) && bits(va->y) == bits(vb.y) && bits(va->z) == bits(vb.z);
    }
    return a == b;
}

// The declared value fixes the type and, for an int array, the length: a property declared with 4
// elements accepts only arrays of 4.
bool SameShape(const PropertyValue& declared, const PropertyValue& value) {
    if (declared.index() != value.index()) return false;
    if (auto* array = std::get_if<IntArray>(&declared)) return array->size() == std::get<IntArray>(value).size();
    return true;
}

namespace {

// Empty text fails, so a caller for whom empty is legal has to test for that itself, as Decode
// does for the region of a StartMessage.
bool AllOf(std::string_view text, size_t maxLength, bool (*allowed)(char)) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text) {
        if (!allowed(c)) return false;
    }
    return true;
}

// Spelled out as ASCII ranges so the result does not depend on the locale and a negative char is
// simply refused.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool IsValidSessionName(std::string_view name) {
    // Printable ASCII including the space. Bytes from 0x80 up fail whether char is signed
    // (negative) or unsigned (above 0x7E).
    return AllOf(name, MAX_SESSION_NAME_LENGTH, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool IsValidRegion(std::string_view region) {
    // Upper case is refused, not folded, so a region code has a single spelling.
    return AllOf(region, MAX_REGION_LENGTH,
                 [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; });
}

bool IsValidTemplateName(std::string_view name) {
    return AllOf(name, MAX_TEMPLATE_LENGTH, [](char c) { return IsAlnum(c) || c == '_' || c == '.' || c == '-'; });
}

bool IsValidPropertyKey(std::string_view key) {
    return AllOf(key, MAX_PROPERTY_KEY_LENGTH, [](char c) { return IsAlnum(c) || c == '_' || c == '.' || c == '-'; });
}

bool IsValidDeclaration(const ObjectDeclaration& d) {
    if (!IsValidTemplateName(d.templateName) || d.defaults.size() > MAX_OBJECT_PROPERTIES) return false;
    // A flag bit this build does not know makes the whole declaration invalid; it is not ignored.
    if ((d.flags & ~KNOWN_OBJECT_FLAGS) != 0) return false;
    if (d.flags & PLAYER_CHARACTER) {
        // The range test has to come before the lookup below. The standing property must be a Bool
        // among the defaults; without PLAYER_CHARACTER the field is not looked at.
        if (d.standingProperty >= d.defaults.size()) return false;
        if (TypeOf(d.defaults[d.standingProperty]) != PropertyType::Bool) return false;
    }
    return true;
}

namespace {

// Walks a message into bytes.
class Writer {
public:
    // The type byte always comes first; the Reader starts at offset 1 to skip it.
    explicit Writer(MessageType type) { _bytes.push_back(static_cast<uint8_t>(type)); }
    // Lets the shared Serialize templates leave out their read-only checks at compile time.
    static constexpr bool READING = false;

    void U8(const uint8_t& v) { _bytes.push_back(v); }
    void Bool(const bool& v) { _bytes.push_back(v ? 1 : 0); }
    void U16(const uint16_t& v) { Raw(v); }
    void U32(const uint32_t& v) { Raw(v); }
    void I32(const int32_t& v) { Raw(static_cast<uint32_t>(v)); }
    void U64(const uint64_t& v) { Raw(v); }
    void F32(const float& v) { Raw(std::bit_cast<uint32_t>(v)); }
    // An id outside 0 to MAX_PLAYER_ID is sent as WIRE_NO_PLAYER, which the Reader turns back into
    // NO_PLAYER.
    void Player(const PlayerId& p) { U16(p < 0 || p > MAX_PLAYER_ID ? WIRE_NO_PLAYER : static_cast<uint16_t>(p)); }
    // A 16-bit byte length, then the characters without a terminator. The limit is applied only by
    // the Reader, so the caller has to keep the text within it.
    void Text(const std::string& s, size_t /*maxLength*/) {
        U16(static_cast<uint16_t>(s.size()));
        _bytes.insert(_bytes.end(), s.begin(), s.end());
    }
    // A count written before the elements it counts.
    template <class T>
    void Count(std::vector<T>& items, size_t /*max*/) {
        U16(static_cast<uint16_t>(items.size()));
    }
    bool Ok() const { return true; }
    // Does nothing: it is here so that checks in the shared templates compile for both directions.
    // They only take effect on reading.
    void Fail() {}
    Bytes Take() { return std::move(_bytes); }

private:
    template <class T>
    void Raw(T v) {
        // Lowest byte first, whatever the machine's own order: the 16-bit value 0x1234 goes out as
        // 0x34, 0x12.
        for (size_t i = 0; i < sizeof(T); ++i) _bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    Bytes _bytes;
};

// Walks bytes into a message; any overrun, oversized length or count, or bad value fails it, and
// once failed everything reads as zero so the walk ends quickly.
class Reader {
public:
    // Needs at least the type byte to be there, since Take subtracts _at from the size; DecodeAs
    // refuses empty input before it makes a Reader.
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes), _at(1) {}
    static constexpr bool READING = true;

    // Take moves _at past the byte first, so the byte just claimed lies at _at - 1.
    void U8(uint8_t& v) { v = Take(1) ? _bytes[_at - 1] : 0; }
    void Bool(bool& v) {
        uint8_t b = 0;
        U8(b);
        // Only 0 and 1 are accepted, so a bool has exactly one encoding.
        if (b > 1) Fail();
        v = b == 1;
    }
    void U16(uint16_t& v) { v = static_cast<uint16_t>(Raw(2)); }
    void U32(uint32_t& v) { v = static_cast<uint32_t>(Raw(4)); }
    void I32(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }
    void U64(uint64_t& v) { v = Raw(8); }
    void F32(float& v) {
        v = std::bit_cast<float>(static_cast<uint32_t>(Raw(4)));
        // Infinities and NaN fail the message, and the field is zeroed so that no such value stays
        // in the struct.
        if (!std::isfinite(v)) {
            Fail();
            v = 0;
        }
    }
    void Player(PlayerId& p) {
        uint16_t raw = 0;
        U16(raw);
        if (raw == WIRE_NO_PLAYER) {
            p = NO_PLAYER;
        } else if (raw > MAX_PLAYER_ID) {
            // Ids between the highest player id and the no-player mark belong to nobody and fail
            // the message.
            Fail();
            p = NO_PLAYER;
        } else {
            p = raw;
        }
    }
    void Text(std::string& s, size_t maxLength) {
        uint16_t length = 0;
        U16(length);
        // The limit is tested before any text bytes are claimed. After a successful Take the text
        // is the last `length` bytes before _at.
        if (length > maxLength || !Take(length)) {
            Fail();
            s.clear();
            return;
        }
        s.assign(reinterpret_cast<const char*>(_bytes.data() + _at - length), length);
    }
    template <class T>
    void Count(std::vector<T>& items, size_t max) {
        uint16_t count = 0;
        U16(count);
        // Every element takes at least one byte, so a count beyond what is left is a lie.
        if (count > max || count > Remaining()) {
            Fail();
            count = 0;
        }
        // Sizes the vector with default-made elements for the caller to fill by looping over it.
        // The checks above also bound the allocation: with 3 bytes left, at most 3 elements are
        // made.
        items.clear();
        items.resize(count);
    }
    bool Ok() const { return _ok; }
    // Bytes left over are as wrong as bytes lacking, so a message with a tail is refused.
    bool Finished() const { return _ok && _at == _bytes.size(); }
    size_t Remaining() const { return _ok ? _bytes.size() - _at : 0; }
    void Fail() { _ok = false; }

private:
    bool Take(size_t n) {
        // Failure is sticky: later reads take nothing. Since _at never passes the end, the
        // subtraction cannot wrap, whereas a test on _at + n could in principle overflow.
        if (!_ok || _bytes.size() - _at < n) {
            _ok = false;
            return false;
        }
        _at += n;
        return true;
    }
    uint64_t Raw(size_t n) {
        if (!Take(n)) return 0;
        uint64_t v = 0;
        // The reverse of Writer::Raw: 0x34, 0x12 becomes 0x34 | 0x12 << 8, which is 0x1234.
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(_bytes[_at - n + i]) << (8 * i);
        return v;
    }
    std::span<const uint8_t> _bytes;
    size_t _at;
    bool _ok = true;
};

// An empty value has no bytes beyond the type byte written by SerializeVariant.
template <class A>
void SerializeOne(A&, std::monostate&) {}
template <class A>
void SerializeOne(A& a, bool& v) {
    a.Bool(v);
}
template <class A>
void SerializeOne(A& a, int32_t& v) {
    a.I32(v);
}
template <class A>
void SerializeOne(A& a, float& v) {
    a.F32(v);
}
template <class A>
void SerializeOne(A& a, Vector3& v) {
    a.F32(v.x);
    a.F32(v.y);
    a.F32(v.z);
}
template <class A>
void SerializeOne(A& a, NetworkRef& v) {
    a.U32(v.id);
}
template <class A>
void SerializeOne(A& a, IntArray& v) {
    // When writing, this is the array's size; when reading, the U16 call replaces it with the
    // length from the wire.
    uint16_t length = static_cast<uint16_t>(v.size());
    a.U16(length);
    if constexpr (A::READING) {
        // Checked before the resize, so a length is believed only if its elements can be there: 10
        // elements need 40 bytes left.
        if (length > MAX_INT_ARRAY_LENGTH || size_t(length) * 4 > a.Remaining()) {
            a.Fail();
            return;
        }
        v.resize(length);
    }
    for (auto& element : v) a.I32(element);
}

// Makes `variant` hold its alternative `index`, default-made; false for an index past its alternatives.
template <class V, size_t I = 0>
bool Emplace(V& variant, size_t index) {
    if constexpr (I < std::variant_size_v<V>) {
        if (index != I) return Emplace<V, I + 1>(variant, index);
        variant.template emplace<I>();
        return true;
    } else {
        return false;
    }
}

// A type byte (the alternative's index) and the value.
template <class A, class V>
void SerializeVariant(A& a, V& variant) {
    uint8_t type = static_cast<uint8_t>(variant.index());
    a.U8(type);
    if constexpr (A::READING) {
        // The alternative has to be in place before the visit below, which picks the SerializeOne
        // overload by it and fills the value where it lies.
        if (!Emplace(variant, type)) {
            a.Fail();
            return;
        }
    }
    std::visit([&](auto& v) { SerializeOne(a, v); }, variant);
}

template <class A>
void SerializeValues(A& a, std::vector<PropertyValue>& values) {
    a.Count(values, MAX_OBJECT_PROPERTIES);
    for (auto& value : values) SerializeVariant(a, value);
}

template <class A>
void SerializeCustom(A& a, CustomProperties& properties) {
    // The count here is a single byte, unlike the 16-bit counts of Writer::Count and
    // Reader::Count. Each entry is a key, a byte telling int from bool, and a 32-bit value used
    // for both kinds.
    uint8_t count = static_cast<uint8_t>(properties.size());
    a.U8(count);
    if constexpr (A::READING) {
        properties.clear();
        if (count > MAX_CUSTOM_PROPERTIES) {
            a.Fail();
            return;
        }
        for (uint8_t i = 0; i < count && a.Ok(); ++i) {
            std::string key;
            uint8_t isInt = 0;
            int32_t value = 0;
            a.Text(key, MAX_PROPERTY_KEY_LENGTH);
            a.U8(isInt);
            a.I32(value);
            // A bool may carry only 0 or 1, and a repeated key fails the message instead of
            // overwriting the earlier entry. A value cut short reads as 0 and can pass here; the
            // loop's Ok test and the final Finished test catch that.
            if (!IsValidPropertyKey(key) || isInt > 1 || (isInt == 0 && value != 0 && value != 1) ||
                properties.contains(key)) {
                a.Fail();
                return;
            }
            properties[key] = isInt ? CustomValue(value) : CustomValue(value == 1);
        }
    } else {
        for (auto& [key, value] : properties) {
            std::string k = key;
            uint8_t isInt = std::holds_alternative<int32_t>(value) ? 1 : 0;
            // A bool true is written as isInt 0 and value 1, an int 1 as isInt 1 and value 1, so
            // the type survives the trip.
            int32_t v = isInt ? std::get<int32_t>(value) : (std::get<bool>(value) ? 1 : 0);
            a.Text(k, MAX_PROPERTY_KEY_LENGTH);
            a.U8(isInt);
            a.I32(v);
        }
    }
}

template <class A>
void SerializeDeclaration(A& a, ObjectDeclaration& d) {
    a.Text(d.templateName, MAX_TEMPLATE_LENGTH);
    a.U8(d.flags);
    a.U8(d.standingProperty);
    SerializeValues(a, d.defaults);
    if constexpr (A::READING) {
        // Decoded declarations are thus known to be valid, which later code can rely on. Writing
        // does not check, so a sender has to call IsValidDeclaration beforehand.
        if (a.Ok() && !IsValidDeclaration(d)) a.Fail();
    }
}

template <class A>
void SerializeUpdate(A& a, UpdateMessage& m) {
    a.U32(m.tick);
    a.Count(m.entries, MAX_UPDATE_ENTRIES);
    for (auto& entry : m.entries) {
        a.U32(entry.id);
        a.U8(entry.property);
        SerializeVariant(a, entry.value);
        // Bounds the index by the protocol's maximum only. Whether the addressed object has that
        // property, and of that type, cannot be told from the message.
        if (entry.property >= MAX_OBJECT_PROPERTIES) a.Fail();
    }
}

template <class A>
void SerializeRpc(A& a, RpcMessage& m) {
    a.U32(m.target);
    a.U8(m.index);
    SerializeVariant(a, m.argument);
    // MAX_RPC_INDEX is itself a legal index, while MAX_OBJECT_PROPERTIES above is a count and so
    // one past the last.
    if (m.index > MAX_RPC_INDEX) a.Fail();
}

template <class A>
void Serialize(A& a, StartMessage& m) {
    a.U8(m.version);
    a.U8(m.playerLimit);
    a.I32(m.scene);
    a.Bool(m.hasName);
    // The name is written even when hasName is false, to keep the layout fixed; Decode then
    // requires it to be empty.
    a.Text(m.name, MAX_SESSION_NAME_LENGTH);
    a.Bool(m.hidden);
    a.Bool(m.mayCreate);
    a.Text(m.region, MAX_REGION_LENGTH);
    SerializeCustom(a, m.properties);
}

template <class A>
void Serialize(A& a, SetCustomPropertiesMessage& m) {
    SerializeCustom(a, m.properties);
}

template <class A>
void Serialize(A& a, SpawnMessage& m) {
    a.U32(m.token);
    SerializeDeclaration(a, m.declaration);
}

template <class A>
void Serialize(A& a, RegisterSceneObjectMessage& m) {
    a.U32(m.sceneId);
    SerializeDeclaration(a, m.declaration);
}

template <class A>
void Serialize(A& a, ObjectIdMessage& m) {
    a.U32(m.id);
}

template <class A>
void Serialize(A& a, UpdateMessage& m) {
    SerializeUpdate(a, m);
}

template <class A>
void Serialize(A& a, RpcMessage& m) {
    SerializeRpc(a, m);
}

template <class A>
void Serialize(A& a, JoinedMessage& m) {
    a.Player(m.player);
    a.Text(m.sessionName, MAX_SESSION_NAME_LENGTH);
    a.Text(m.region, MAX_REGION_LENGTH);
    a.U8(m.playerLimit);
    a.I32(m.scene);
    SerializeCustom(a, m.properties);
}

template <class A>
void Serialize(A& a, PlayerMessage& m) {
    a.Player(m.player);
}

template <class A>
void Serialize(A& a, SpawnedMessage& m) {
    a.U32(m.id);
    a.U32(m.token);
    a.Player(m.authority);
    a.Bool(m.authorityLeft);
    SerializeDeclaration(a, m.declaration);
    a.Bool(m.hasValues);
    // The values follow the declaration because they are checked against it. Without hasValues no
    // bytes for them are on the wire, and m.values stays as the caller passed it.
    if (m.hasValues) {
        SerializeValues(a, m.values);
        if constexpr (A::READING) {
            // The sizes have to agree before the loop below, which indexes the defaults by the
            // position in the values.
            if (m.values.size() != m.declaration.defaults.size()) {
                a.Fail();
                return;
            }
            for (size_t i = 0; i < m.values.size(); ++i) {
                if (!SameShape(m.declaration.defaults[i], m.values[i])) a.Fail();
            }
        }
    }
}

template <class A>
void Serialize(A& a, AuthorityMessage& m) {
    a.U32(m.id);
    a.Player(m.authority);
}

template <class A>
void Serialize(A& a, RelayedMessage& m) {
    a.Player(m.from);
    SerializeUpdate(a, m.update);
}

template <class A>
void Serialize(A& a, RpcDeliveredMessage& m) {
    a.Player(m.from);
    SerializeRpc(a, m.call);
}

template <class A>
void Serialize(A& a, ShutdownMessage& m) {
    uint8_t reason = static_cast<uint8_t>(m.reason);
    a.U8(reason);
    if constexpr (A::READING) {
        // Looked up, not cast, so m.reason never holds a number that names no reason; on failure
        // it keeps its former value.
        auto known = EnumNames<ShutdownReason>::FromInt(reason);
        if (!known) {
            a.Fail();
            return;
        }
        m.reason = *known;
    }
}

template <class M>
Bytes EncodeAs(MessageType type, const M& m) {
    Writer w(type);
    // Serialize takes a mutable message because the same template fills it when reading.
    Serialize(w, const_cast<M&>(m));  // the writer only reads
    return w.Take();
}

// Accepts several types because some messages share a layout. On false, `m` may be partly filled
// and must not be used.
template <class M>
bool DecodeAs(std::span<const uint8_t> bytes, std::initializer_list<MessageType> types, M& m) {
    if (bytes.empty()) return false;
    bool typeOk = false;
    for (MessageType t : types) typeOk = typeOk || bytes[0] == static_cast<uint8_t>(t);
    if (!typeOk) return false;
    Reader r(bytes);
    Serialize(r, m);
    return r.Finished();
}

}  // namespace

// The struct alone decides the type byte where a layout serves one message. Overloads that take a
// MessageType serve shared layouts, and the caller must pass a type that the matching Decode
// accepts.
Bytes Encode(const StartMessage& m) { return EncodeAs(MessageType::Start, m); }
Bytes Encode(const SetCustomPropertiesMessage& m) { return EncodeAs(MessageType::SetCustomProperties, m); }
Bytes Encode(const SpawnMessage& m) { return EncodeAs(MessageType::Spawn, m); }
Bytes Encode(const RegisterSceneObjectMessage& m) { return EncodeAs(MessageType::RegisterSceneObject, m); }
Bytes Encode(MessageType type, const ObjectIdMessage& m) { return EncodeAs(type, m); }
Bytes Encode(const UpdateMessage& m) { return EncodeAs(MessageType::Update, m); }
Bytes Encode(const RpcMessage& m) { return EncodeAs(MessageType::Rpc, m); }
Bytes Encode(const JoinedMessage& m) { return EncodeAs(MessageType::Joined, m); }
Bytes Encode(MessageType type, const PlayerMessage& m) { return EncodeAs(type, m); }
Bytes Encode(const SpawnedMessage& m) { return EncodeAs(MessageType::Spawned, m); }
Bytes Encode(const AuthorityMessage& m) { return EncodeAs(MessageType::AuthorityChanged, m); }
Bytes Encode(const RelayedMessage& m) { return EncodeAs(MessageType::Relayed, m); }
Bytes Encode(const RpcDeliveredMessage& m) { return EncodeAs(MessageType::RpcDelivered, m); }
Bytes Encode(MessageType type, const SetCustomPropertiesMessage& m) { return EncodeAs(type, m); }
Bytes Encode(const ShutdownMessage& m) { return EncodeAs(MessageType::Shutdown, m); }

// Knows two runs of types, Start to Rpc and Joined to Shutdown; a byte outside both gives nullopt.
// Each run has to stay free of gaps, since any number inside it is cast unchecked. The rest of the
// message is not looked at.
std::optional<MessageType> PeekType(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    uint8_t t = bytes[0];
    if (t >= static_cast<uint8_t>(MessageType::Start) && t <= static_cast<uint8_t>(MessageType::Rpc))
        return static_cast<MessageType>(t);
    if (t >= static_cast<uint8_t>(MessageType::Joined) && t <= static_cast<uint8_t>(MessageType::Shutdown))
        return static_cast<MessageType>(t);
    return std::nullopt;
}

bool Decode(std::span<const uint8_t> b, StartMessage& m) {
    if (!DecodeAs(b, {MessageType::Start}, m)) return false;
    // A name must be present exactly when hasName says so: hasName with an empty name fails, and
    // so does a name without hasName. An empty region is allowed.
    return (m.hasName ? IsValidSessionName(m.name) : m.name.empty()) && (m.region.empty() || IsValidRegion(m.region));
}
bool Decode(std::span<const uint8_t> b, SetCustomPropertiesMessage& m) {
    // The result does not tell which of the two types it was; a caller that cares has to ask
    // PeekType.
    return DecodeAs(b, {MessageType::SetCustomProperties, MessageType::CustomPropertiesChanged}, m);
}
bool Decode(std::span<const uint8_t> b, SpawnMessage& m) { return DecodeAs(b, {MessageType::Spawn}, m); }
bool Decode(std::span<const uint8_t> b, RegisterSceneObjectMessage& m) {
    if (!DecodeAs(b, {MessageType::RegisterSceneObject}, m)) return false;
    // Scene ids start above NO_OBJECT and end below SCENE_ID_LIMIT; other ids are not accepted for
    // a scene object.
    return m.sceneId != NO_OBJECT && m.sceneId < SCENE_ID_LIMIT;
}
bool Decode(std::span<const uint8_t> b, ObjectIdMessage& m) {
    // Five messages consist of just an object id, so PeekType has to say whether the id is, for
    // example, to be despawned or to change authority.
    return DecodeAs(b,
                    {MessageType::Despawn, MessageType::RequestAuthority, MessageType::ReleaseAuthority,
                     MessageType::Despawned, MessageType::AuthorityDenied},
                    m);
}
bool Decode(std::span<const uint8_t> b, UpdateMessage& m) { return DecodeAs(b, {MessageType::Update}, m); }
bool Decode(std::span<const uint8_t> b, RpcMessage& m) { return DecodeAs(b, {MessageType::Rpc}, m); }
bool Decode(std::span<const uint8_t> b, JoinedMessage& m) {
    if (!DecodeAs(b, {MessageType::Joined}, m)) return false;
    // A join without a player id or session name is useless to the receiver and is refused, though
    // the wire format can express both.
    return m.player != NO_PLAYER && IsValidSessionName(m.sessionName) && (m.region.empty() || IsValidRegion(m.region));
}
bool Decode(std::span<const uint8_t> b, PlayerMessage& m) {
    // Here a player is required. SpawnedMessage and AuthorityMessage pass NO_PLAYER through, since
    // an object may have no authority.
    return DecodeAs(b, {MessageType::PlayerJoined, MessageType::PlayerLeft}, m) && m.player != NO_PLAYER;
}
bool Decode(std::span<const uint8_t> b, SpawnedMessage& m) { return DecodeAs(b, {MessageType::Spawned}, m); }
bool Decode(std::span<const uint8_t> b, AuthorityMessage& m) { return DecodeAs(b, {MessageType::AuthorityChanged}, m); }
bool Decode(std::span<const uint8_t> b, RelayedMessage& m) { return DecodeAs(b, {MessageType::Relayed}, m); }
bool Decode(std::span<const uint8_t> b, RpcDeliveredMessage& m) { return DecodeAs(b, {MessageType::RpcDelivered}, m); }
bool Decode(std::span<const uint8_t> b, ShutdownMessage& m) { return DecodeAs(b, {MessageType::Shutdown}, m); }

std::optional<HostPort> ParseHostPort(std::string_view text, bool allowAnyPort) {
    constexpr size_t MAX_HOST_LENGTH = 253;
    // Splits at the last colon. The host may hold no colon itself, so "a:b:80" gives the host
    // "a:b" and is refused, as is an IPv6 literal. The host's characters are checked, but it is
    // not resolved.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > MAX_HOST_LENGTH) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    std::string_view port = text.substr(colon + 1);
    for (char c : host) {
        if (!IsAlnum(c) && c != '.' && c != '-' && c != '_') return std::nullopt;
    }
    // Five digits bound the number to 99999, which fits 32 bits, so the range test can wait until
    // after the loop. Leading zeros are accepted: "00080" is port 80.
    if (port.empty() || port.size() > 5) return std::nullopt;
    uint32_t number = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    // Port 0, which on binding asks the system to choose a free port, is accepted only when the
    // caller allows it.
    if (number > 65535 || (number == 0 && !allowAnyPort)) return std::nullopt;
    return HostPort{std::string(host), static_cast<uint16_t>(number)};
}

namespace {

constexpr uint8_t PROBE_MAGIC[4] = {'H', 'V', 'N', 'P'};
constexpr uint8_t PROBE_ASK = 1;
constexpr uint8_t PROBE_ANSWER = 2;

// Thirteen bytes: four of magic, one for the kind at offset 4, and the nonce at offsets 5 to 12,
// lowest byte first. ReadProbeHeader relies on these offsets.
Bytes ProbeHeader(uint8_t kind, uint64_t nonce) {
    Bytes bytes(PROBE_MAGIC, PROBE_MAGIC + 4);
    bytes.push_back(kind);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(nonce >> (8 * i)));
    return bytes;
}

std::optional<uint64_t> ReadProbeHeader(std::span<const uint8_t> bytes, uint8_t kind) {
    // The size test comes first and has to cover all 13 header bytes, as the reads after it are
    // unchecked. The kind keeps a request from being taken for a reply.
    if (bytes.size() < PROBE_REQUEST_BYTES || std::memcmp(bytes.data(), PROBE_MAGIC, 4) != 0 || bytes[4] != kind)
        return std::nullopt;
    uint64_t nonce = 0;
    for (int i = 0; i < 8; ++i) nonce |= static_cast<uint64_t>(bytes[5 + i]) << (8 * i);
    return nonce;
}

}  // namespace

Bytes EncodeProbeRequest(uint64_t nonce) { return ProbeHeader(PROBE_ASK, nonce); }

std::optional<uint64_t> DecodeProbeRequest(std::span<const uint8_t> bytes) {
    // A request is the bare header, so anything longer is refused too; ReadProbeHeader alone would
    // let a tail pass.
    if (bytes.size() != PROBE_REQUEST_BYTES) return std::nullopt;
    return ReadProbeHeader(bytes, PROBE_ASK);
}

Bytes EncodeProbeReply(uint64_t nonce, std::string_view region) {
    Bytes bytes = ProbeHeader(PROBE_ANSWER, nonce);
    // A longer region is cut to the limit. Its length is sent as 16 bits with a high byte of 0, so
    // MAX_REGION_LENGTH has to stay below 256.
    size_t length = std::min(region.size(), MAX_REGION_LENGTH);
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.push_back(0);
    bytes.insert(bytes.end(), region.begin(), region.begin() + static_cast<std::ptrdiff_t>(length));
    return bytes;
}

std::optional<ProbeReply> DecodeProbeReply(std::span<const uint8_t> bytes) {
    // The lower bound covers the header and the two length bytes, so the reads of bytes 13 and 14
    // below stay inside.
    if (bytes.size() < PROBE_REQUEST_BYTES + 2 || bytes.size() > MAX_PROBE_REPLY_BYTES) return std::nullopt;
    auto nonce = ReadProbeHeader(bytes, PROBE_ANSWER);
    if (!nonce) return std::nullopt;
    size_t length = bytes[13] | (static_cast<size_t>(bytes[14]) << 8);
    // The stated length must match what is left after 15 bytes: for region "eu" the reply is 17
    // bytes and the length 2.
    if (length != bytes.size() - 15) return std::nullopt;
    ProbeReply reply{*nonce, std::string(reinterpret_cast<const char*>(bytes.data() + 15), length)};
    // Also refuses an empty region, which EncodeProbeReply would write without complaint.
    if (!IsValidRegion(reply.region)) return std::nullopt;
    return reply;
}

}  // namespace Engine::Wire
