#pragma once

#include "settings/AppSettings.h"

#include <cstdint>
#include <string>

namespace tess {

// The "Program options" dialog as a model: what each control shows, whether
// it is enabled, and the rules that tie them together. A front-end shows the
// controls, passes each user action to the handler of the same name, and
// reads the model back when it repaints.
class CProgramOptions {
  public:
    static constexpr std::int32_t kSliderMin = 1;
    static constexpr std::int32_t kSliderMax = 10;
    static constexpr std::int32_t kNoSelection = -1;

    // What the dialog's controls show.
    struct Controls {
        bool alwaysOnTop = false;             // 1043
        bool alwaysHint = false;              // 1044
        bool minimiseToTray = false;          // 1263
        bool alwaysPlayAgain = false;         // 1042
        bool playSoundOnStart = false;        // 1047
        std::string soundFile;                // 1040
        bool newGameWhenStuck = false;        // 1012
        bool read80Pieces = false;            // 1013: read pieces on 80-piece puzzles too
        std::int32_t playTime = kNoSelection; // 1041, the list's selection
        std::int32_t playSpeed = 2;           // 1045, the slider
        bool soundControlsEnabled = true;     // 1040, 1036, 1037
        bool playTimeEnabled = true;          // 1041
        std::string speedGroupText;           // 1001
    };

    CProgramOptions() = default;
    virtual ~CProgramOptions() = default;

    // Runs the dialog modally through the window host; true when it was
    // closed with OK.
    bool doModal();

    // --- handlers ---
    void onInitDialog();
    void onSoundClicked();     // 1047
    void onPlayAgainClicked(); // 1042
    void onPlayTimeChanged();  // 1041
    void onSliderMoved();      // 1045
    void onBrowse();           // 1037
    void onPlay();             // 1036
    void onDefault();          // 1161
    // OK: writes the nine keys, asks the solver to solve afresh and closes.
    // False when the file could not be written.
    bool onOk();

    // The speed group box's text for a slider position.
    static std::string speedText(std::int32_t position);
    static const char* playTimeEntry(std::int32_t index);

    Controls controls;

  private:
    // The member values the controls are exchanged with.
    struct Values {
        bool alwaysOnTop = false;
        bool alwaysHint = false;
        bool minimiseToTray = false;
        bool alwaysPlayAgain = false;
        bool playSoundOnStart = false;
        std::string soundFile;
        bool newGameWhenStuck = false;
        bool read80Pieces = false;
    };

    void readControls();
    void writeControls();
    void applySoundRule();
    void applyPlayAgainRule();

    Values values_;
};

} // namespace tess
