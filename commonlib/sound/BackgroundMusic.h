// The background music: one DirectShow filter graph playing a file from disk,
// looped by the window's timer when asked.
#pragma once

#include <dshow.h>
#include <windows.h>

namespace QZCommonLib {

class BackgroundMusic {
public:
    BackgroundMusic();
    ~BackgroundMusic();
    BackgroundMusic(const BackgroundMusic&) = delete;
    BackgroundMusic& operator=(const BackgroundMusic&) = delete;

    // Stops the current piece and plays the file (a path on disk, cp932) from
    // its start in a new graph; .asf, .wma and .wmv files go through the ASF
    // reader. A missing file or a file the reader refuses shows a warning box
    // and returns the failure code; nothing is thrown.
    HRESULT play(const char* path, bool loop);
    // When playing: stops, waiting up to 500 ms for the graph.
    void stop();
    // Percent, see volumeFromPercent; kept for the pieces played later.
    void setVolume(int percent);
    // In hundredths of a decibel, as set last.
    LONG getVolume() const { return volume_; }
    // The loop check, called by the window's 3000 ms timer: a looping piece
    // that has completed starts again from 0.
    void onTimer();
    // Stops, then releases the graph.
    void close();

private:
    // Releases every interface; ends COM on this thread when it was started.
    void release();
    // Starts COM and builds the graph with its four interfaces.
    HRESULT build();
    void rewindAndRun();

    IGraphBuilder* graph_ = nullptr;
    IBasicAudio* audio_ = nullptr;
    IMediaEventEx* event_ = nullptr;
    IMediaControl* control_ = nullptr;
    IMediaSeeking* seeking_ = nullptr;
    bool playing_ = false;
    bool loop_ = false;
    // 0 nothing, 1 COM start-up tried, 2 graph made, 3 to 6 one more of
    // audio, control, seeking, event.
    int stage_ = 0;
    LONG volume_ = 0;
};

}  // namespace QZCommonLib
