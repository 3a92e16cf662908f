#pragma once

/** The settings of one compressor section, as the engine snapshots them before each block. */
struct CompressorSettings
{
    float threshold = 0.0f; // dB
    float ratio = 1.0f;     // R of R:1; above 30 the stage limits
    float knee = 0.0f;      // 0..9, widens the knee below the threshold
    float attack = 0.0f;    // ms
    float release = 0.0f;   // ms
    float makeUp = 0.0f;    // linear gain
    float wet = 0.0f;       // 0..1
    bool autoGain = false;
    float sidechain = 20.0f; // Hz, cutoff of the side-chain high-pass
};
