#pragma once
// The frame-rate counter: counts frames over half-second periods of real time and shows twice
// the count; hidden, and counting nothing, while GlobalVars::ShowFPS is off.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text;

class FPSCounter : public Component {
public:
    static constexpr float fpsMeasurePeriod = 0.5f;  // seconds of real time
    static constexpr const char* display = "{0} FPS";

    int currentFps() const { return m_CurrentFps; }
    double nextPeriod() const { return m_FpsNextPeriod; }

    static void describe(TypeBuilder<FPSCounter>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    int m_FpsAccumulator = 0;
    double m_FpsNextPeriod = 0;  // real time at which the current period ends
    int m_CurrentFps = 0;
    Text* m_Text = nullptr;
};

}  // namespace wattle
