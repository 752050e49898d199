#pragma once
// The data-pack fetch screen, first in the scene order. After a short wait it looks for the
// store's main expansion file, offers a Download button when it is missing, reads it through the
// cached fetcher behind a radial progress indicator, and opens the splash scene. Off Android it
// opens the splash scene at once.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RadialProgress;
class Text;

class OBBDownload : public Component {
public:
    std::string nextScene = "Splash";
    ComponentRef<Text> InfoText;
    ObjectRef DownloadButton;
    ComponentRef<RadialProgress> Progress;
    float WaitTimer = 1.5f;  // seconds before the screen first looks for the pack

    static constexpr const char* kNotAndroidNotice =
        "The data pack is fetched only on Android devices; starting the game.";

    void CLICK_Download();
    // "MYLOG " followed by the text, to the debug log.
    void log(const std::string& t);
    Task loadLevel();

    bool updateStopped() const { return UpdateStop; }

    static void describe(TypeBuilder<OBBDownload>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void setInfo(const std::string& text);
    void showButton(bool shown);

    std::optional<std::string> expPath;
    bool alreadyLogged = false;
    bool downloadStarted = false;
    bool UpdateStop = false;
};

}  // namespace wattle
