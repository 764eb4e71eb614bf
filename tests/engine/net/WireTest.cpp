/*
 * Checks that messages survive encoding and decoding, that malformed ones are refused, and that
 * arbitrary bytes do no harm. SampleMessages supplies valid encodings and DecodeAny picks the
 * decoder from the type byte; the length test and the fuzz test share both, so a new message
 * struct belongs in each of them. The limit tests damage a valid encoding or encode a struct that
 * breaks one rule, then expect DecodeAny to return false. The remaining tests cover the text
 * rules, host and port parsing, the probe exchange and the ordering of regions by ping.
 */
#include "engine/net/Wire.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/net/NetworkRunner.h"

using namespace Engine;
using namespace Engine::Wire;

namespace {

ObjectDeclaration Character() {
    ObjectDeclaration d;
    d.templateName = "Runner.Rollie";
    d.flags = PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES;
    // An index into defaults: 1 is the bool `true`. A standing property that is not a bool is
    // refused, so reordering the defaults means changing this too.
    d.standingProperty = 1;
    d.defaults = {int32_t{7}, true, 0.5f, Vector3{1, 2, 3}, IntArray(441, 2)};
    return d;
}

// Every message a peer or the server sends, encoded and decoded back.
std::vector<Bytes> SampleMessages() {
    // The samples cover each struct that DecodeAny decodes into, with RpcMessage twice for two
    // argument types. Types that share a struct, such as Despawn and RequestAuthority, are
    // represented by one of them. Ids such as 70000 do not fit in 16 bits, so a field written too
    // narrow would show up.
    StartMessage start;
    start.hasName = true;
    start.name = "eu-3f2a9c-018";
    start.hidden = true;
    start.mayCreate = false;
    start.region = "eu";
    start.properties = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
    UpdateMessage update{12, {{70000, 0, int32_t{-4}}, {70000, 4, IntArray(441, 9)}, {3, 2, 1.25f}}};
    SpawnedMessage spawned{70001, 5, 2, true, Character(), true, Character().defaults};
    // Makes the current values differ from the declared defaults. std::get throws if the first
    // default stops being an int32_t.
    std::get<int32_t>(spawned.values[0]) = 99;
    // ObjectIdMessage and PlayerMessage are encoded with an explicit type, because several message
    // types share those structs and the struct alone does not tell which is meant.
    return {
        Encode(start),
        Encode(SetCustomPropertiesMessage{{{"IS_OPEN", false}}}),
        Encode(SpawnMessage{5, Character()}),
        Encode(RegisterSceneObjectMessage{4, Character()}),
        Encode(MessageType::RequestAuthority, ObjectIdMessage{70000}),
        Encode(update),
        Encode(RpcMessage{70000, 3, Vector3{1, 0, -1}}),
        Encode(RpcMessage{70000, 0, NetworkRef{65600}}),
        Encode(JoinedMessage{2, "s1-42", "eu", 3, 1, {{"VERSION", int32_t{35}}}}),
        Encode(MessageType::PlayerLeft, PlayerMessage{1}),
        Encode(spawned),
        Encode(AuthorityMessage{70000, NO_PLAYER}),
        Encode(RelayedMessage{1, update}),
        Encode(RpcDeliveredMessage{0, RpcMessage{9, 1, true}}),
        Encode(ShutdownMessage{ShutdownReason::GameIsFull}),
    };
}

// Decodes `bytes` as whatever its type byte says; true when it is well formed.
bool DecodeAny(std::span<const uint8_t> bytes) {
    // An empty buffer has no type byte to read, so it ends here as malformed instead of reaching a
    // decoder.
    auto type = PeekType(bytes);
    if (!type) return false;
    switch (*type) {
        case MessageType::Start: {
            StartMessage m;
            return Decode(bytes, m);
        }
        case MessageType::SetCustomProperties:
        case MessageType::CustomPropertiesChanged: {
            SetCustomPropertiesMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Spawn: {
            SpawnMessage m;
            return Decode(bytes, m);
        }
        case MessageType::RegisterSceneObject: {
            RegisterSceneObjectMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Despawn:
        case MessageType::RequestAuthority:
        case MessageType::ReleaseAuthority:
        case MessageType::Despawned:
        case MessageType::AuthorityDenied: {
            ObjectIdMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Update: {
            UpdateMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Rpc: {
            RpcMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Joined: {
            JoinedMessage m;
            return Decode(bytes, m);
        }
        case MessageType::PlayerJoined:
        case MessageType::PlayerLeft: {
            PlayerMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Spawned: {
            SpawnedMessage m;
            return Decode(bytes, m);
        }
        case MessageType::AuthorityChanged: {
            AuthorityMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Relayed: {
            RelayedMessage m;
            return Decode(bytes, m);
        }
        case MessageType::RpcDelivered: {
            RpcDeliveredMessage m;
            return Decode(bytes, m);
        }
        case MessageType::Shutdown: {
            ShutdownMessage m;
            return Decode(bytes, m);
        }
    }
    // Reached when the type byte matches no case. The switch has no default, which lets a compiler
    // that checks enum switches point out a newly added type.
    return false;
}

}  // namespace

TEST(Wire, EveryMessageDecodesAsItWasWrittenAndNotOneByteShorterOrLonger) {
    for (const Bytes& bytes : SampleMessages()) {
        SCOPED_TRACE(static_cast<int>(bytes[0]));
        EXPECT_TRUE(DecodeAny(bytes));
        // A decoder has to use up the message exactly: one missing byte must fail a read, and one
        // extra byte must be noticed after the last field.
        Bytes shorter(bytes.begin(), bytes.end() - 1);
        EXPECT_FALSE(DecodeAny(shorter));
        Bytes longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(DecodeAny(longer));
    }
}

TEST(Wire, ValuesSurviveTheRoundTrip) {
    SpawnedMessage in{70001, 5, 2, true, Character(), true, Character().defaults};
    // Differs from the default in the same slot (441 twos), so a decoder that filled the values
    // from the declaration would fail the comparison below.
    in.values[4] = IntArray(441, -3);
    SpawnedMessage out;
    ASSERT_TRUE(Decode(Encode(in), out));
    EXPECT_EQ(out.id, 70001u);
    EXPECT_EQ(out.token, 5u);
    EXPECT_EQ(out.authority, 2);
    EXPECT_TRUE(out.authorityLeft);
    EXPECT_EQ(out.declaration.templateName, "Runner.Rollie");
    EXPECT_EQ(out.declaration.flags, in.declaration.flags);
    // An ASSERT, because the loop below indexes five elements and must not run on a shorter
    // vector.
    ASSERT_EQ(out.values.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(SameValue(out.declaration.defaults[i], in.declaration.defaults[i])) << i;
        EXPECT_TRUE(SameValue(out.values[i], in.values[i])) << i;
    }

    StartMessage start;
    start.properties = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
    StartMessage startOut;
    ASSERT_TRUE(Decode(Encode(start), startOut));
    EXPECT_EQ(startOut.properties, start.properties);

    RpcMessage call{9, 63, NetworkRef{65600}};
    RpcMessage callOut;
    ASSERT_TRUE(Decode(Encode(call), callOut));
    EXPECT_EQ(callOut.argument, call.argument);
}

// Hand-made messages that lie about their sizes or carry values outside the protocol.
TEST(Wire, DecodersRefuseWhatBreaksTheLimits) {
    // The patches below depend on the encoded layout: byte 0 is the type, 1-4 the message's
    // leading number, 5-6 the entry count, 7-10 the object id, 11 the property index, 12 the value
    // type, and the value starts at 13. Numbers are little-endian. If a field moves or changes
    // width, the offsets must follow, or a case may be refused for another reason than the one it
    // names.
    auto withInt = [](PropertyValue v) { return UpdateMessage{1, {{70000, 0, std::move(v)}}}; };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes lyingCount = Encode(withInt(int32_t{1}));
    lyingCount[5] = 0xFF;  // entry count: 65535 entries in a few bytes
    lyingCount[6] = 0xFF;
    Bytes lyingArray = Encode(withInt(IntArray(3, 1)));
    // Low byte first: 0x01F4 is 500, while the message holds just the three elements it was
    // encoded with.
    lyingArray[13] = 0xF4;  // array length 500: within the limit, past what follows
    lyingArray[14] = 0x01;
    // The entries are really present, so the count agrees with the bytes and the limit itself has
    // to refuse the message.
    UpdateMessage tooMany{1, std::vector<UpdateEntry>(MAX_UPDATE_ENTRIES + 1, UpdateEntry{1, 0, int32_t{0}})};
    SpawnMessage tooLongName{1, Character()};
    tooLongName.declaration.templateName = std::string(MAX_TEMPLATE_LENGTH + 1, 'a');
    SpawnMessage badStanding{1, Character()};
    badStanding.declaration.standingProperty = 0;  // an int, not a bool
    SpawnMessage unknownFlag{1, Character()};
    unknownFlag.declaration.flags = 0x80;
    // The first index past the valid range. The cast to uint8_t means the limit must stay below
    // 256, since 256 would wrap to the valid index 0.
    UpdateMessage badIndex{1, {{70000, static_cast<uint8_t>(MAX_OBJECT_PROPERTIES), int32_t{1}}}};
    // Four 0xFF bytes form a NaN in either byte order: the exponent bits are all ones and the
    // mantissa is not zero.
    Bytes nan = Encode(withInt(1.0f));
    for (int i = 0; i < 4; ++i) nan[13 + i] = 0xFF;
    Bytes badBool = Encode(withInt(true));
    badBool[13] = 2;
    Bytes badType = Encode(withInt(true));
    badType[12] = 9;
    Bytes badReason = Encode(ShutdownMessage{});
    badReason[1] = 200;
    StartMessage controlName;
    controlName.hasName = true;
    controlName.name = "a\nb";
    // The limit is exclusive, so SCENE_ID_LIMIT itself is the smallest id refused.
    RegisterSceneObjectMessage sceneIdTooLarge{SCENE_ID_LIMIT, Character()};
    SpawnedMessage valuesOfOtherShape{70001, 0, 0, false, Character(), true, Character().defaults};
    // Still an int array, but with 10 elements where the declaration has 441: array length counts
    // as part of the shape.
    valuesOfOtherShape.values[4] = IntArray(10, 0);
    const Case cases[] = {
        {"count past the bytes", lyingCount},
        {"array past the bytes", lyingArray},
        {"too many entries", Encode(tooMany)},
        {"template name too long", Encode(tooLongName)},
        {"standing property not a bool", Encode(badStanding)},
        {"unknown object flag", Encode(unknownFlag)},
        {"property index past the limit", Encode(badIndex)},
        {"not a finite float", nan},
        {"bool neither 0 nor 1", badBool},
        {"unknown value type", badType},
        {"unknown shutdown reason", badReason},
        {"control character in a name", Encode(controlName)},
        {"scene id past the scene range", Encode(sceneIdTooLarge)},
        {"snapshot values of another shape", Encode(valuesOfOtherShape)},
        {"empty", Bytes{}},
        {"unknown type", Bytes{200, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeAny(c.bytes)) << c.what;
}

TEST(Wire, TextChecks) {
    struct Case {
        std::string text;
        bool sessionName, region;
    };
    // Session names take 1 to 64 characters, spaces included, but no tab and no non-ASCII bytes.
    // Regions stop at 16 characters and also refuse capitals and spaces. The pairs 64/65 and 16/17
    // sit on either side of each limit.
    const Case cases[] = {
        {"eu-3f2a9c-018", true, true},       {"EU-3f2a9c-018", true, false},
        {" spaced name ", true, false},      {"", false, false},
        {std::string(64, 'a'), true, false}, {std::string(65, 'a'), false, false},
        {std::string(16, 'a'), true, true},  {std::string(17, 'a'), true, false},
        {"tab\there", false, false},         {"caf\xC3\xA9", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidSessionName(c.text), c.sessionName) << c.text;
        EXPECT_EQ(IsValidRegion(c.text), c.region) << c.text;
    }
}

TEST(Wire, HostPortParsing) {
    EXPECT_EQ(ParseHostPort("127.0.0.1:7777")->port, 7777);
    EXPECT_EQ(ParseHostPort("sessions.example:1")->host, "sessions.example");
    // Port 0 is accepted only when the second argument is true; the list below shows it refused by
    // default.
    EXPECT_EQ(ParseHostPort("0.0.0.0:0", true)->port, 0);
    for (const char* bad : {"127.0.0.1", "127.0.0.1:0", ":7777", "host:65536", "host:77a", "ho st:1", "host:"}) {
        EXPECT_FALSE(ParseHostPort(bad)) << bad;
    }
    // The port is valid, so it is the 300-character host that gets this refused.
    EXPECT_FALSE(ParseHostPort(std::string(300, 'a') + ":1"));
}

TEST(Wire, ProbeRequestAndReply) {
    // Eight different bytes, so a swapped or dropped byte in the nonce cannot go unnoticed.
    auto nonce = DecodeProbeRequest(EncodeProbeRequest(0x1122334455667788ull));
    ASSERT_TRUE(nonce);
    EXPECT_EQ(*nonce, 0x1122334455667788ull);
    auto reply = DecodeProbeReply(EncodeProbeReply(42, "eu"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->nonce, 42u);
    EXPECT_EQ(reply->region, "eu");
    EXPECT_FALSE(DecodeProbeReply(EncodeProbeRequest(42)));
    EXPECT_FALSE(DecodeProbeRequest(EncodeProbeReply(42, "eu")));
    EXPECT_FALSE(DecodeProbeReply(EncodeProbeReply(42, "EU")));
}

TEST(Wire, RegionsSortByPingKeepingTheListedOrderOfTies) {
    // Two ties, eu/asia at 12 and us/au at 40. A sort that is not stable could swap either pair.
    std::vector<RegionPing> regions = {{"us", "", 40}, {"eu", "", 12}, {"asia", "", 12}, {"sa", "", 5}, {"au", "", 40}};
    SortRegionsByPing(regions);
    std::vector<std::string> codes;
    for (const auto& r : regions) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"sa", "eu", "asia", "us", "au"}));
}

// A million random and mutated messages: no decoder reads out of bounds or allocates past the
// limits (the sanitizer build makes either fail loudly).
TEST(Wire, FuzzedMessagesNeverBreakTheDecoders) {
    // The fixed seed gives the same messages on each run, so a failure can be repeated.
    std::mt19937 random(20261228);
    std::vector<Bytes> seeds = SampleMessages();
    int accepted = 0;
    for (int i = 0; i < 1000000; ++i) {
        Bytes bytes;
        // A quarter of the messages are pure noise of 0 to 63 bytes. Half of those get a first
        // byte from 1 to 9 in place of one drawn from all 256 values. The rest start as a valid
        // sample and take one to four edits.
        if (i % 4 == 0) {
            bytes.resize(random() % 64);
            for (auto& b : bytes) b = static_cast<uint8_t>(random());
            if (!bytes.empty() && i % 8 == 0) bytes[0] = static_cast<uint8_t>(1 + random() % 9);
        } else {
            bytes = seeds[random() % seeds.size()];
            int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f) {
                switch (random() % 3) {
                    case 0:
                        bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
                        break;
                    case 1:
                        // The new length runs from 0 to the current size, so this can empty the
                        // message or leave it as it was.
                        bytes.resize(random() % (bytes.size() + 1));
                        break;
                    default:
                        bytes.insert(bytes.begin() + static_cast<long>(random() % (bytes.size() + 1)),
                                     static_cast<uint8_t>(random()));
                }
                // Another edit on an empty message could take a remainder by zero when it picks a
                // byte to overwrite.
                if (bytes.empty()) break;
            }
        }
        if (DecodeAny(bytes)) ++accepted;
    }
    // Some mutations stay valid (a changed value); the point is that none of them broke anything.
    EXPECT_GT(accepted, 0);
}
