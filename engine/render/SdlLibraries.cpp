// The SDL libraries (SDL2, SDL2_ttf, SDL2_image, SDL2_mixer) are opened on
// the first call into them rather than when the program starts: with the
// roughly seventy libraries they pull in, loading them took a third of a
// headless run's start, and a headless run that draws, shows or plays nothing
// never calls them. Each function the engine calls is defined here under its
// own name and hands the call to the library's, found once.
//
// The executables link with --as-needed, so a call to a function missing
// from this list still works but makes the library load at start again (the
// test "boot.headless_loads_no_sdl" says so): add the function here.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// One shared library and the state of its opening. The once_flag cannot be copied, so neither can
// a Library, and the code passes it by reference. Its members need no code to run at start-up, so
// a forwarder may be called even from another file's static constructor.
struct Library {
    const char* file;
    // Written once inside call_once and read after it, so it needs no lock of its own. It is never
    // handed to dlclose: the function pointers that the forwarders keep, and calls made by
    // destructors at exit (the painter's font state closes its fonts there), need the library to
    // stay loaded.
    void* handle = nullptr;
    // Lets one thread open the library while others that arrive meanwhile wait for the result.
    std::once_flag opened;
};

// The runtime names of the libraries, with their ABI number, so the plain .so links of the
// development packages are not needed. Each forwarder below has to name a library that holds its
// function, itself or through a library it depends on. A wrong pairing still compiles and links,
// and ends the program at the first call of that function.
Library g_sdl{"libSDL2-2.0.so.0"};
Library g_ttf{"libSDL2_ttf-2.0.so.0"};
Library g_image{"libSDL2_image-2.0.so.0"};
Library g_mixer{"libSDL2_mixer-2.0.so.0"};

// Opens the library if this is its first use and returns the address of the named function. It
// does not return nullptr: a missing library or function ends the program here, so the forwarders
// call the result without a check. Each forwarder keeps its result, so this runs once per function
// used, not once per call.
void* find(Library& lib, const char* name) {
    // RTLD_NOW resolves all that the library needs while it is being opened, so a broken
    // installation shows up here rather than in the middle of a later call. RTLD_LOCAL keeps its
    // symbols out of the global scope, where the same names are already defined by the forwarders.
    std::call_once(lib.opened, [&lib] { lib.handle = dlopen(lib.file, RTLD_NOW | RTLD_LOCAL); });
    // Searching through the handle looks in the library and what it depends on. A search of the
    // whole program could find the forwarder of the same name instead, which would then call
    // itself without end.
    void* fn = lib.handle ? dlsym(lib.handle, name) : nullptr;
    // Both failures meet here: the library did not open (handle is null and dlsym is skipped), or
    // it opened but lacks the function. In either case dlerror describes the call that failed
    // last.
    if (!fn) {
        // What the dynamic loader would have said at start: the program cannot go on without it.
        std::fprintf(stderr, "farm: %s from %s could not be loaded: %s (install the SDL2 libraries: scripts/bootstrap.sh)\n",
                     name, lib.file, dlerror());
        // There is no error value that suits all the return types, and SDL_GetError, where a
        // caller would look for the reason, is itself a forwarded function. The message is
        // therefore printed first and the program stopped.
        std::abort();
    }
    return fn;
}

}  // namespace

// Defines one function that passes its call on. The parameter and argument lists come in their own
// parentheses, so their commas do not split the macro's arguments; a function without parameters
// gives (void) and (). The headers declare the name first, so the definition takes their C linkage
// and decltype its exact pointer type. The static is set on the first call, under the compiler's
// own lock. The name must be the real function's, not a header macro's: SDL_BlitSurface is listed
// as SDL_UpperBlit, because #name is the text that dlsym looks for.
#define FARM_FORWARD(lib, ret, name, params, args)                                   \
    ret SDLCALL name params {                                                       \
        static const auto real = reinterpret_cast<decltype(&name)>(find(lib, #name)); \
        return real args;                                                           \
    }

// SDL2
FARM_FORWARD(g_sdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface* src, Uint32 format, Uint32 flags), (src, format, flags))
FARM_FORWARD(g_sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int w, int h, int depth, Uint32 format), (flags, w, h, depth, format))
FARM_FORWARD(g_sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags))
FARM_FORWARD(g_sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface* surface), (surface))
FARM_FORWARD(g_sdl, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer* r, SDL_Surface* surface), (r, surface))
FARM_FORWARD(g_sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
FARM_FORWARD(g_sdl, void, SDL_Delay, (Uint32 ms), (ms))
FARM_FORWARD(g_sdl, void, SDL_DestroyRenderer, (SDL_Renderer* r), (r))
FARM_FORWARD(g_sdl, void, SDL_DestroyTexture, (SDL_Texture* t), (t))
FARM_FORWARD(g_sdl, void, SDL_DestroyWindow, (SDL_Window* window), (window))
FARM_FORWARD(g_sdl, int, SDL_FillRect, (SDL_Surface* dst, const SDL_Rect* rect, Uint32 color), (dst, rect, color))
FARM_FORWARD(g_sdl, void, SDL_FreeSurface, (SDL_Surface* surface), (surface))
FARM_FORWARD(g_sdl, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
FARM_FORWARD(g_sdl, const char*, SDL_GetError, (void), ())
FARM_FORWARD(g_sdl, const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
FARM_FORWARD(g_sdl, Uint64, SDL_GetPerformanceCounter, (void), ())
FARM_FORWARD(g_sdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
FARM_FORWARD(g_sdl, SDL_bool, SDL_IntersectRect, (const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* out), (a, b, out))
FARM_FORWARD(g_sdl, int, SDL_GetRendererInfo, (SDL_Renderer* r, SDL_RendererInfo* info), (r, info))
FARM_FORWARD(g_sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer* r, int* w, int* h), (r, w, h))
FARM_FORWARD(g_sdl, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window* window), (window))
FARM_FORWARD(g_sdl, int, SDL_GetSurfaceBlendMode, (SDL_Surface* surface, SDL_BlendMode* mode), (surface, mode))
FARM_FORWARD(g_sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
FARM_FORWARD(g_sdl, int, SDL_LockSurface, (SDL_Surface* surface), (surface))
FARM_FORWARD(g_sdl, Uint32, SDL_MapRGBA, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (format, r, g, b, a))
FARM_FORWARD(g_sdl, int, SDL_OpenURL, (const char* url), (url))
FARM_FORWARD(g_sdl, int, SDL_PollEvent, (SDL_Event* event), (event))
FARM_FORWARD(g_sdl, int, SDL_QueryTexture, (SDL_Texture* t, Uint32* format, int* access, int* w, int* h), (t, format, access, w, h))
FARM_FORWARD(g_sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
FARM_FORWARD(g_sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
FARM_FORWARD(g_sdl, int, SDL_RenderClear, (SDL_Renderer* r), (r))
FARM_FORWARD(g_sdl, int, SDL_RenderCopy, (SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst), (r, t, src, dst))
FARM_FORWARD(g_sdl, int, SDL_RenderFillRect, (SDL_Renderer* r, const SDL_Rect* rect), (r, rect))
FARM_FORWARD(g_sdl, int, SDL_RenderFlush, (SDL_Renderer* r), (r))
FARM_FORWARD(g_sdl, int, SDL_RenderGeometry, (SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni), (r, t, v, nv, idx, ni))
FARM_FORWARD(g_sdl, void, SDL_RenderPresent, (SDL_Renderer* r), (r))
FARM_FORWARD(g_sdl, int, SDL_RenderReadPixels, (SDL_Renderer* r, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch), (r, rect, format, pixels, pitch))
FARM_FORWARD(g_sdl, int, SDL_RenderSetClipRect, (SDL_Renderer* r, const SDL_Rect* rect), (r, rect))
FARM_FORWARD(g_sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
FARM_FORWARD(g_sdl, SDL_bool, SDL_SetClipRect, (SDL_Surface* surface, const SDL_Rect* rect), (surface, rect))
FARM_FORWARD(g_sdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer* r, SDL_BlendMode mode), (r, mode))
FARM_FORWARD(g_sdl, int, SDL_SetRenderDrawColor, (SDL_Renderer* r, Uint8 red, Uint8 g, Uint8 b, Uint8 a), (r, red, g, b, a))
FARM_FORWARD(g_sdl, int, SDL_SetSurfaceBlendMode, (SDL_Surface* surface, SDL_BlendMode mode), (surface, mode))
FARM_FORWARD(g_sdl, int, SDL_SetTextureAlphaMod, (SDL_Texture* t, Uint8 alpha), (t, alpha))
FARM_FORWARD(g_sdl, int, SDL_SetTextureBlendMode, (SDL_Texture* t, SDL_BlendMode mode), (t, mode))
FARM_FORWARD(g_sdl, int, SDL_SetTextureColorMod, (SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b), (t, r, g, b))
FARM_FORWARD(g_sdl, void, SDL_SetWindowMinimumSize, (SDL_Window* window, int w, int h), (window, w, h))
FARM_FORWARD(g_sdl, int, SDL_SoftStretchLinear, (SDL_Surface* src, const SDL_Rect* sr, SDL_Surface* dst, const SDL_Rect* dr), (src, sr, dst, dr))
FARM_FORWARD(g_sdl, void, SDL_StartTextInput, (void), ())
FARM_FORWARD(g_sdl, void, SDL_UnlockSurface, (SDL_Surface* surface), (surface))
FARM_FORWARD(g_sdl, int, SDL_UpperBlit, (SDL_Surface* src, const SDL_Rect* sr, SDL_Surface* dst, SDL_Rect* dr), (src, sr, dst, dr))
FARM_FORWARD(g_sdl, int, SDL_UpperBlitScaled, (SDL_Surface* src, const SDL_Rect* sr, SDL_Surface* dst, SDL_Rect* dr), (src, sr, dst, dr))
FARM_FORWARD(g_sdl, int, SDL_UpdateWindowSurface, (SDL_Window* window), (window))

// SDL2_ttf
FARM_FORWARD(g_ttf, void, TTF_CloseFont, (TTF_Font* font), (font))
FARM_FORWARD(g_ttf, int, TTF_GlyphIsProvided32, (TTF_Font* font, Uint32 ch), (font, ch))
FARM_FORWARD(g_ttf, int, TTF_Init, (void), ())
FARM_FORWARD(g_ttf, TTF_Font*, TTF_OpenFont, (const char* file, int size), (file, size))
FARM_FORWARD(g_ttf, void, TTF_Quit, (void), ())
FARM_FORWARD(g_ttf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font* font, const char* text, SDL_Color fg), (font, text, fg))
FARM_FORWARD(g_ttf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped, (TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrap), (font, text, fg, wrap))
FARM_FORWARD(g_ttf, int, TTF_SetFontScriptName, (TTF_Font* font, const char* script), (font, script))
FARM_FORWARD(g_ttf, int, TTF_SizeUTF8, (TTF_Font* font, const char* text, int* w, int* h), (font, text, w, h))

// SDL2_image
FARM_FORWARD(g_image, SDL_Surface*, IMG_Load, (const char* file), (file))
FARM_FORWARD(g_image, SDL_Surface*, IMG_Load_RW, (SDL_RWops* src, int freesrc), (src, freesrc))
FARM_FORWARD(g_image, int, IMG_SavePNG, (SDL_Surface* surface, const char* file), (surface, file))

// SDL2_mixer
FARM_FORWARD(g_mixer, int, Mix_AllocateChannels, (int channels), (channels))
FARM_FORWARD(g_mixer, void, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
FARM_FORWARD(g_mixer, void, Mix_FreeMusic, (Mix_Music* music), (music))
FARM_FORWARD(g_mixer, int, Mix_HaltChannel, (int channel), (channel))
FARM_FORWARD(g_mixer, int, Mix_HaltMusic, (void), ())
FARM_FORWARD(g_mixer, int, Mix_Init, (int flags), (flags))
FARM_FORWARD(g_mixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
FARM_FORWARD(g_mixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file))
FARM_FORWARD(g_mixer, int, Mix_MasterVolume, (int volume), (volume))
FARM_FORWARD(g_mixer, double, Mix_MusicDuration, (Mix_Music* music), (music))
FARM_FORWARD(g_mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunk), (frequency, format, channels, chunk))
FARM_FORWARD(g_mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
FARM_FORWARD(g_mixer, int, Mix_Playing, (int channel), (channel))
FARM_FORWARD(g_mixer, int, Mix_PlayMusic, (Mix_Music* music, int loops), (music, loops))
FARM_FORWARD(g_mixer, int, Mix_PlayingMusic, (void), ())
FARM_FORWARD(g_mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels))
FARM_FORWARD(g_mixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8* mem, Uint32 len), (mem, len))
FARM_FORWARD(g_mixer, int, Mix_ReserveChannels, (int num), (num))
FARM_FORWARD(g_mixer, int, Mix_SetSoundFonts, (const char* paths), (paths))
FARM_FORWARD(g_mixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
FARM_FORWARD(g_mixer, int, Mix_VolumeMusic, (int volume), (volume))
