// A texture archive: CCZ (plain or protected) around a PVR, or a bare PVR; header peek and full read.
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/PvrImage.h"
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool keyed = [] {
        tk::setTextureArchiveKey(0x5a17c3e1, 0x9b04d26f, 0x3e8a71bc, 0xc65f0d92);
        return true;
    }();
    (void)keyed;
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (tk::isCcz(bytes)) {
        uint32_t total = 0;
        if (auto head = tk::peekCcz(bytes, tk::kPvrHeaderBytes, total))
            tk::readPvrHeader(head->data(), head->size(), total, error);
        if (auto raw = tk::decodeCcz(bytes, error)) tk::readPvr(std::move(*raw), error);
        return 0;
    }
    tk::readPvrHeader(data, size < tk::kPvrHeaderBytes ? size : tk::kPvrHeaderBytes, size, error);
    tk::readPvr(data, size, error);
    return 0;
}
