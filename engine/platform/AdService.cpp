/*
 * Runs one house advert at a time over a single process-wide state. Show records the format and
 * start time, then calls the presenter and the impression listener; Finish clears the record and
 * then reports a reward that was earned. Times come from the caller, so no clock is read here.
 */
#include "engine/platform/AdService.h"

#include <optional>
#include <utility>

namespace Engine {
namespace {

struct State {
    AdService::Listener listener;
    AdService::Presenter presenter;
    std::optional<AdService::Format> showing;
    double shownAt = 0;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

std::string_view AdService::FormatName(Format format) {
    return format == Format::Rewarded ? "REWARDED" : "INTERSTITIAL";
}

void AdService::SetListener(Listener listener) { Get().listener = std::move(listener); }

void AdService::SetPresenter(Presenter presenter) { Get().presenter = std::move(presenter); }

bool AdService::Show(Format format, double now) {
    State& state = Get();
    if (state.showing || !state.presenter) return false;
    // Set before the presenter runs, so a Show made from inside it is refused.
    state.showing = format;
    state.shownAt = now;
    // A house advert costs nothing, and the service knows it exactly.
    const Impression impression{std::string(NETWORK),
                                format == Format::Rewarded ? "house-rewarded" : "house-interstitial", format, 0.0,
                                PriceAccuracy::Exact};
    // Called through a copy, so a presenter that replaces itself doesn't destroy the function
    // while it runs.
    Presenter presenter = state.presenter;
    presenter(format);
    if (state.listener.impression) state.listener.impression(impression);
    return true;
}

void AdService::Finish(double now) {
    State& state = Get();
    if (!state.showing) return;
    const Format format = *state.showing;
    // Shown at 10.0, an ad finished at 15.0 counts as watched and one finished at 14.9 doesn't.
    const bool watched = now - state.shownAt >= SKIP_AFTER;
    // Cleared before the listener runs, so the reward callback may call Show again.
    state.showing.reset();
    if (format == Format::Rewarded && watched && state.listener.rewarded) state.listener.rewarded();
}

bool AdService::IsShowing() { return Get().showing.has_value(); }

double AdService::ShownFor(double now) { return Get().showing ? now - Get().shownAt : 0.0; }

void AdService::Reset() { Get() = State{}; }

}  // namespace Engine
