// The device's ads mediation service as a desktop has it: no network of advertisers, only the
// game's own house adverts, which the game draws itself while the service times and reports them.
//
// Show asks for an ad of a format. The presenter (the game's overlay) is told to draw it and calls
// Finish when the player closes it; an impression is reported when the ad starts, and a rewarded
// ad closed once SKIP_AFTER seconds have passed counts as watched to its end and reports its
// reward. Without a presenter nothing is shown and nothing is reported, as when no ad is
// available. One ad at a time: a Show while one plays is refused. Listener and presenter calls
// come on the main thread, from inside Show and Finish. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class AdService {
public:
    enum class Format { Interstitial, Rewarded };
    // How sure the reported revenue is; an undisclosed price is no price.
    enum class PriceAccuracy { Undisclosed, Estimated, Exact };
    struct Impression {
        std::string network;  // the network that served the ad
        std::string adUnit;   // the ad unit's identifier
        Format format = Format::Rewarded;
        double revenue = 0;  // US dollars
        PriceAccuracy accuracy = PriceAccuracy::Undisclosed;
    };
    struct Listener {
        std::function<void(const Impression&)> impression;
        std::function<void()> rewarded;
    };
    using Presenter = std::function<void(Format)>;

    // Seconds an ad plays before the player may close it, and a rewarded one counts as watched.
    static constexpr double SKIP_AFTER = 5.0;
    // The name of this service, as analytics report it.
    static constexpr std::string_view PLATFORM = "house";
    static constexpr std::string_view NETWORK = "Halvane House Ads";

    AdService() = delete;

    static std::string_view FormatName(Format format);

    // Replaces the listener (an empty one hears nothing).
    static void SetListener(Listener listener);
    static void SetPresenter(Presenter presenter);

    // False (nothing shown) while another ad plays or without a presenter.
    static bool Show(Format format, double now);
    // The player closed the ad `now` (seconds on the same clock as Show's).
    static void Finish(double now);
    static bool IsShowing();
    // Seconds the ad showing has been up; 0 when none is.
    static double ShownFor(double now);

    // Tests: no listener, no presenter, nothing showing.
    static void Reset();
};

}  // namespace Engine
