// libFuzzer target for the GIF decoder: any bytes must end the frames cleanly, and every frame
// decoded must be a picture of the size the decoder reports, readable to its last pixel.
#include "toolkit/gifdecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    toolkit::TGifDecoder decoder(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int frames = 0; frames < 500 && decoder.next(); ++frames) {
        const QImage picture = decoder.picture();
        if (picture.isNull() || picture.format() != QImage::Format_ARGB32_Premultiplied || decoder.delay() < 20) {
            std::fprintf(stderr, "fuzz_gifdecoder: a frame without a proper picture or delay\n");
            std::abort();
        }
        (void)picture.pixel(picture.width() - 1, picture.height() - 1);
        (void)decoder.mayHaveMore();
    }
    return 0;
}
