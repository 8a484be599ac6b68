// An Ogg Vorbis file of the content's sounds.
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/OggFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        freerun::OggFile::decode({data, data + size}, "sound.ogg");
    } catch (const freerun::ClipError&) {
    }
    return 0;
}

// A damaged header makes the decoder ask for an impossible amount (its sizes are ints, and a
// negative one reaches malloc as 16 exabytes); it copes with the refusal that the game's own
// allocator gives, so the sanitizer's allocator is told to refuse the same way. On some broken
// setup headers it gives up without freeing a scratch buffer of a few bytes; the game reads each
// sound once, and the decoder is not ours to change, so leaks are not counted here.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:detect_leaks=0"; }
