#pragma once
// The game window with its OpenGL context, over SDL2. Without a display the offscreen video
// driver is used, so the same code runs in tests.

#include <string>

struct SDL_Window;
union SDL_Event;

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() { Destroy(); }

    // Returns false and leaves a message in Error() when the window or context cannot be made.
    bool Create(const std::string& title, int width, int height);
    void Destroy();

    // Handles pending window events; returns false once the window was asked to close.
    bool PumpEvents();
    // Every pumped event is also offered to the listener (input handling); null removes it.
    using EventListener = void (*)(const SDL_Event& event, void* context);
    void SetEventListener(EventListener listener, void* context);
    void Present();

    const std::string& Error() const { return error_; }
    bool IsOpen() const { return window_ != nullptr; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    std::string error_;
    EventListener listener_ = nullptr;
    void* listenerContext_ = nullptr;
};
