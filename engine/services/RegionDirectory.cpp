/*
 * Converts between a list of regions and its JSON text, and fetches that text from the services.
 * Parse and ToText share one shape, an object whose "regions" array holds "code" and "session"
 * strings. Get passes a successful body through Parse, so its callback receives either a fully
 * checked list or one error text.
 */
#include "engine/services/RegionDirectory.h"

#include <set>
#include <string>

#include "engine/net/Wire.h"
#include "engine/platform/Json.h"
#include "engine/services/Services.h"

namespace Engine::Services::RegionDirectory {
namespace {

using Regions = Result<std::vector<RegionAddress>>;

}  // namespace

Regions Parse(std::string_view text) {
    // Measured before parsing, so oversized text costs no parsing work.
    if (text.size() > MAX_TEXT_BYTES) {
        return Regions::Failure("regions: longer than " + std::to_string(MAX_TEXT_BYTES) + " bytes");
    }
    auto parsed = Json::Parse(text);
    if (!parsed.IsOk()) return Regions::Failure("regions: " + parsed.Error());
    // A root that is not an object ends up null here and gets the same error as a missing list.
    // The pointer reaches into parsed, which must outlive the loop.
    const Json::Value* list = parsed.Value().IsObject() ? parsed.Value().Find("regions") : nullptr;
    if (!list || !list->IsArray()) return Regions::Failure("regions: no \"regions\" list");
    if (list->Size() == 0) return Regions::Failure("regions: the list is empty");
    if (list->Size() > MAX_REGIONS) {
        return Regions::Failure("regions: more than " + std::to_string(MAX_REGIONS) + " regions");
    }
    std::vector<RegionAddress> regions;
    std::set<std::string> codes;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const Json::Value& item = list->At(i);
        const std::string where = "regions: region " + std::to_string(i + 1);
        const Json::Value* code = item.IsObject() ? item.Find("code") : nullptr;
        const Json::Value* session = item.IsObject() ? item.Find("session") : nullptr;
        if (!code || !code->IsString() || !Wire::IsValidRegion(code->AsString())) {
            return Regions::Failure(where + ": \"code\" must be 1 to 16 of a-z, 0-9, '-', '_'");
        }
        // One bad entry refuses the whole list. A repeated code is reported before its session is
        // looked at, whatever address it carries.
        if (!codes.insert(code->AsString()).second) {
            return Regions::Failure(where + ": \"" + code->AsString() + "\" is listed twice");
        }
        // The parsed host and port are only tested; the address is kept as the text that was
        // given.
        if (!session || !session->IsString() || !Wire::ParseHostPort(session->AsString())) {
            return Regions::Failure(where + ": \"session\" must be host:port, a port from 1 to 65535");
        }
        regions.push_back(RegionAddress{code->AsString(), session->AsString()});
    }
    return Regions::Success(std::move(regions));
}

// Checks nothing: an empty list or a repeated code is written out as it stands, though Parse would
// refuse the result.
std::string ToText(const std::vector<RegionAddress>& regions) {
    Json::Value list = Json::Value::Array();
    for (const RegionAddress& region : regions) {
        Json::Value item = Json::Value::Object();
        item["code"] = region.code;
        item["session"] = region.address;
        list.Push(std::move(item));
    }
    Json::Value directory = Json::Value::Object();
    directory["regions"] = std::move(list);
    return Json::ToText(directory);
}

void Get(std::function<void(Regions)> done) {
    HttpRequest request;
    request.path = "/v1/regions";
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        // Covers both other HTTP statuses and status 0, where no answer came at all.
        if (response.status != 200) return done(Regions::Failure("regions: " + ErrorText(response)));
        done(Parse(response.body));
    });
}

}  // namespace Engine::Services::RegionDirectory
