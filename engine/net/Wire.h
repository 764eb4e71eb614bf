// The session protocol as bytes: the one definition of every message the client and the session
// server exchange, with the limits both sides hold peers to.
//
// Every message is one reliable ENet packet on channel 0, so a sender's messages arrive whole and in
// the order sent. A message starts with its type byte; integers are little-endian; a text is a u16
// length and its bytes. Each message is described once by a Serialize function that both the writer
// and the reader walk, so the two directions cannot drift. The reader never trusts a length or a
// count: each is checked against the limits below before anything is read or allocated, floats must
// be finite, and a message must be consumed exactly.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace Engine::Wire {

inline constexpr uint8_t PROTOCOL_VERSION = 1;

// What a peer may send in one message; the server cuts off a peer that sends more. What the server
// sends may be larger (a snapshot of an object holds its defaults and its current values).
inline constexpr size_t MAX_CLIENT_MESSAGE_BYTES = 16 * 1024;
inline constexpr size_t MAX_SERVER_MESSAGE_BYTES = 64 * 1024;

inline constexpr int MAX_PLAYERS = 3;
inline constexpr size_t MAX_SESSION_NAME_LENGTH = 64;
inline constexpr size_t MAX_REGION_LENGTH = 16;
inline constexpr size_t MAX_TEMPLATE_LENGTH = 64;
inline constexpr size_t MAX_PROPERTY_KEY_LENGTH = 32;
inline constexpr size_t MAX_CUSTOM_PROPERTIES = 16;
inline constexpr size_t MAX_OBJECT_PROPERTIES = 64;
inline constexpr size_t MAX_INT_ARRAY_LENGTH = 1024;
inline constexpr size_t MAX_UPDATE_ENTRIES = 512;
inline constexpr size_t MAX_OBJECTS_PER_SESSION = 1024;
inline constexpr uint8_t MAX_RPC_INDEX = 63;

// Network ids below this are scene-placed objects (the scene order, from 1), the same on every
// peer; the server numbers spawned objects from here on.
inline constexpr uint32_t SCENE_ID_LIMIT = 1u << 16;
inline constexpr uint32_t NO_OBJECT = 0;

using PlayerId = int;
inline constexpr PlayerId NO_PLAYER = -1;
inline constexpr uint16_t WIRE_NO_PLAYER = 0xFFFF;
// Player ids are never reused within a session (a leaver's objects still report it); a session
// that has seen this many joins takes no more.
inline constexpr PlayerId MAX_PLAYER_ID = 60000;

// Why a session ended for this peer. The names are printed in logs and traces.
ENGINE_NAMED_ENUM(ShutdownReason, Ok, GameIsFull, GameNotFound, InvalidRegion, InvalidArguments, IncompatibleVersion,
                  ConnectionTimeout, ConnectionRefused, Disconnected, MessageRejected, ServerClosing, Error);

ENGINE_NAMED_ENUM(PropertyType, Bool, Int, Float, Vector, IntArray);

using IntArray = std::vector<int32_t>;
using PropertyValue = std::variant<bool, int32_t, float, Vector3, IntArray>;

PropertyType TypeOf(const PropertyValue& value);
// Exact equality (floats compared by their bits), which is what "the value changed" means.
bool SameValue(const PropertyValue& a, const PropertyValue& b);
// Same type, and for arrays the same length: a write that may replace `declared`.
bool SameShape(const PropertyValue& declared, const PropertyValue& value);

// A remote call's argument: none, an int, a bool, a float, a vector or a network id.
struct NetworkRef {
    uint32_t id = NO_OBJECT;
    bool operator==(const NetworkRef&) const = default;
};
using RpcArgument = std::variant<std::monostate, int32_t, bool, float, Vector3, NetworkRef>;

// Session custom properties: int and bool values under short keys.
using CustomValue = std::variant<bool, int32_t>;
using CustomProperties = std::map<std::string, CustomValue>;

// Per-object flags, fixed at spawn.
enum ObjectFlags : uint8_t {
    DESPAWN_WHEN_AUTHORITY_LEAVES = 1 << 0,
    // Any member may despawn it by id (spawnable floor objects); others only by their authority.
    DESPAWN_BY_ID = 1 << 1,
    // A player's own character; its `standingProperty` (a bool) tells whether it stands.
    PLAYER_CHARACTER = 1 << 2,
    // Given only to a peer whose character is in the session and standing (an altered character).
    GUARDED_AUTHORITY = 1 << 3,
};
inline constexpr uint8_t KNOWN_OBJECT_FLAGS = 0x0F;

struct ObjectDeclaration {
    std::string templateName;
    uint8_t flags = 0;
    uint8_t standingProperty = 0;
    std::vector<PropertyValue> defaults;
};

// Text checks, used on both sides before a text is used for anything.
// Session names: 1 to 64 printable ASCII characters (spaces included, nothing trimmed).
bool IsValidSessionName(std::string_view name);
// Region codes: 1 to 16 of a-z, 0-9, '-' and '_' (lower case only; the game lowers typed ones).
bool IsValidRegion(std::string_view region);
// Template names and custom property keys: letters, digits, '_', '.', '-'.
bool IsValidTemplateName(std::string_view name);
bool IsValidPropertyKey(std::string_view key);
bool IsValidDeclaration(const ObjectDeclaration& declaration);

enum class MessageType : uint8_t {
    // Peer to server.
    Start = 1,
    SetCustomProperties,
    Spawn,
    RegisterSceneObject,
    Despawn,
    RequestAuthority,
    ReleaseAuthority,
    Update,
    Rpc,
    // Server to peer.
    Joined = 64,
    PlayerJoined,
    PlayerLeft,
    Spawned,
    Despawned,
    AuthorityChanged,
    AuthorityDenied,
    Relayed,
    RpcDelivered,
    CustomPropertiesChanged,
    Shutdown,
};

// --- Peer to server ---

struct StartMessage {
    uint8_t version = PROTOCOL_VERSION;
    uint8_t playerLimit = MAX_PLAYERS;
    int32_t scene = -1;
    bool hasName = false;
    std::string name;
    bool hidden = false;
    bool mayCreate = true;
    std::string region;  // empty: whichever the server serves
    CustomProperties properties;
};

struct SetCustomPropertiesMessage {
    CustomProperties properties;
};

struct SpawnMessage {
    uint32_t token = 0;  // the spawner's own number, echoed back to it
    ObjectDeclaration declaration;
};

struct RegisterSceneObjectMessage {
    uint32_t sceneId = NO_OBJECT;
    ObjectDeclaration declaration;
};

struct ObjectIdMessage {
    uint32_t id = NO_OBJECT;
};

struct UpdateEntry {
    uint32_t id = NO_OBJECT;
    uint8_t property = 0;
    PropertyValue value;
};

struct UpdateMessage {
    uint32_t tick = 0;
    std::vector<UpdateEntry> entries;
};

struct RpcMessage {
    uint32_t target = NO_OBJECT;
    uint8_t index = 0;
    RpcArgument argument;
};

// --- Server to peer ---

struct JoinedMessage {
    PlayerId player = NO_PLAYER;
    std::string sessionName;
    std::string region;
    uint8_t playerLimit = MAX_PLAYERS;
    int32_t scene = -1;
    CustomProperties properties;
};

struct PlayerMessage {
    PlayerId player = NO_PLAYER;
};

struct SpawnedMessage {
    uint32_t id = NO_OBJECT;
    uint32_t token = 0;  // non-zero only for the spawner
    PlayerId authority = NO_PLAYER;
    bool authorityLeft = false;
    ObjectDeclaration declaration;
    // A late joiner's snapshot carries the current values; a fresh spawn has none (they are the defaults).
    bool hasValues = false;
    std::vector<PropertyValue> values;
};

struct AuthorityMessage {
    uint32_t id = NO_OBJECT;
    PlayerId authority = NO_PLAYER;
};

struct RelayedMessage {
    PlayerId from = NO_PLAYER;
    UpdateMessage update;
};

struct RpcDeliveredMessage {
    PlayerId from = NO_PLAYER;
    RpcMessage call;
};

struct ShutdownMessage {
    ShutdownReason reason = ShutdownReason::Ok;
};

using Bytes = std::vector<uint8_t>;

// Encoders: the type byte and the payload.
Bytes Encode(const StartMessage& m);
Bytes Encode(const SetCustomPropertiesMessage& m);
Bytes Encode(const SpawnMessage& m);
Bytes Encode(const RegisterSceneObjectMessage& m);
Bytes Encode(MessageType type,
             const ObjectIdMessage& m);  // Despawn, RequestAuthority, ReleaseAuthority, Despawned, AuthorityDenied
Bytes Encode(const UpdateMessage& m);
Bytes Encode(const RpcMessage& m);
Bytes Encode(const JoinedMessage& m);
Bytes Encode(MessageType type, const PlayerMessage& m);  // PlayerJoined, PlayerLeft
Bytes Encode(const SpawnedMessage& m);
Bytes Encode(const AuthorityMessage& m);
Bytes Encode(const RelayedMessage& m);
Bytes Encode(const RpcDeliveredMessage& m);
Bytes Encode(MessageType type, const SetCustomPropertiesMessage& m);  // CustomPropertiesChanged
Bytes Encode(const ShutdownMessage& m);

// The type byte of a message, or nullopt for an empty one or an unknown type.
std::optional<MessageType> PeekType(std::span<const uint8_t> bytes);

// Decoders: false when the bytes are not exactly one well-formed message of that type within the
// limits (the output is then unspecified). The type byte is checked too.
bool Decode(std::span<const uint8_t> bytes, StartMessage& m);
bool Decode(std::span<const uint8_t> bytes, SetCustomPropertiesMessage& m);
bool Decode(std::span<const uint8_t> bytes, SpawnMessage& m);
bool Decode(std::span<const uint8_t> bytes, RegisterSceneObjectMessage& m);
bool Decode(std::span<const uint8_t> bytes, ObjectIdMessage& m);
bool Decode(std::span<const uint8_t> bytes, UpdateMessage& m);
bool Decode(std::span<const uint8_t> bytes, RpcMessage& m);
bool Decode(std::span<const uint8_t> bytes, JoinedMessage& m);
bool Decode(std::span<const uint8_t> bytes, PlayerMessage& m);
bool Decode(std::span<const uint8_t> bytes, SpawnedMessage& m);
bool Decode(std::span<const uint8_t> bytes, AuthorityMessage& m);
bool Decode(std::span<const uint8_t> bytes, RelayedMessage& m);
bool Decode(std::span<const uint8_t> bytes, RpcDeliveredMessage& m);
bool Decode(std::span<const uint8_t> bytes, ShutdownMessage& m);

// "host:port" (a name or dotted address, and a port from 1 to 65535; port 0 too when `allowAnyPort`,
// for a server that lets the system choose). Bounded in length; nullopt for anything else.
struct HostPort {
    std::string host;
    uint16_t port = 0;
};
std::optional<HostPort> ParseHostPort(std::string_view text, bool allowAnyPort = false);

// --- The region round-trip probe: plain UDP datagrams on the session server's port ---

inline constexpr size_t PROBE_REQUEST_BYTES = 13;
inline constexpr size_t MAX_PROBE_REPLY_BYTES = 13 + 2 + MAX_REGION_LENGTH;
Bytes EncodeProbeRequest(uint64_t nonce);
std::optional<uint64_t> DecodeProbeRequest(std::span<const uint8_t> bytes);
Bytes EncodeProbeReply(uint64_t nonce, std::string_view region);
struct ProbeReply {
    uint64_t nonce = 0;
    std::string region;
};
std::optional<ProbeReply> DecodeProbeReply(std::span<const uint8_t> bytes);

}  // namespace Engine::Wire
