// One fuzz target per resource reader, chosen by FUZZ_READER at build time.
// Readers must only return (failures end in the trap, which is silenced here).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/package/decompress_file.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/property_stream.hpp"
#include "core/resources/replacement_record.hpp"
#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"
#include "core/resources/texture_stream.hpp"
#include "platform/dds_convert.hpp"
#include "platform/error_trap.hpp"
#include "platform/refpack_commands.hpp"
#include "platform/support_library.hpp"
#include "platform/message_service.hpp"

namespace {
bool g_trapped = false;  // a reader reported a failure since the flag was cleared

[[maybe_unused]] std::string scratch(const char* suffix)
{
    return "/tmp/gladewick-fuzz-" + std::to_string(::getpid()) + suffix;
}

[[maybe_unused]] void writeFile(const std::string& path, const std::string& bytes)
{
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const platform::ScopedSilentMessages silent;
    platform::setErrorTrapHandler([] { g_trapped = true; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string data(reinterpret_cast<const char*>(bytes), size);
#if FUZZ_READER == 1
    RcolHeader header;
    gsReadRCOLHeader(data, header);
#elif FUZZ_READER == 2
    ShapeBlock shape;
    gsReadRCOLSHPE(data, shape);
#elif FUZZ_READER == 3
    NameMap map;
    gsReadNMAP(data, map);
#elif FUZZ_READER == 4
    TextureBlock texture;
    gsReadRCOLTXTR(data, texture);
    core::resources::previewImage(texture);
#elif FUZZ_READER == 5
    PropertySet set;
    gsReadBinPropertySet(data, set);
    gsReadXMLPropertySet(data, set);
    // Read one property at a time, an uncompressed set gives what the whole
    // reader gives, and fails where it fails.
    if (!core::package::isCompressedResource(data)) {
        g_trapped = false;
        PropertySet whole;
        gsReadPropertySet(data, whole);
        const bool wholeTrapped = g_trapped;
        g_trapped = false;
        std::size_t k = 0;
        core::resources::forEachStreamedProperty(data, SIZE_MAX, [&](const core::resources::StreamedProperty& p) {
            if (k >= whole.Properties.size() || p.Name != whole.Properties[k].Name ||
                p.Text != whole.Properties[k].Text || p.DataType != whole.Properties[k].DataType ||
                !(p.Number == whole.Properties[k].Number || (p.Number != p.Number && whole.Properties[k].Number !=
                                                                                         whole.Properties[k].Number)))
                std::abort();
            ++k;
        });
        if (g_trapped != wholeTrapped || k != whole.Properties.size())
            std::abort();
    }
#elif FUZZ_READER == 6
    SkinDefinition skin;
    gsReadSKIN(data, skin);
#elif FUZZ_READER == 7
    ReplacementRecord record;
    gsReadVERS(data, record);
#elif FUZZ_READER == 8
    // The DDS converter reads a file; the first bytes choose the header's
    // FourCC, height and width so that data sizes meet them often.
    static const std::string dds = scratch(".dds"), bmp = scratch(".bmp");
    const std::string fourCC[] = {"DXT1", "DXT3", "DXT5", "DXT2"};
    std::string file = "DDS " + std::string(124, '\0');
    file[4] = 124;
    file[12] = size > 0 ? static_cast<char>(bytes[0] & 0x3F) : 0;
    file[16] = size > 1 ? static_cast<char>(bytes[1] & 0x3F) : 0;
    file.replace(84, 4, fourCC[size > 2 ? bytes[2] & 3 : 0]);
    writeFile(dds, file + (size > 3 ? data.substr(3) : std::string()));
    gsConvertDDStoBMP(nullptr, dds, bmp);
    writeFile(dds, data);
    gsConvertDDStoBMP(nullptr, dds, bmp);
#elif FUZZ_READER == 9
    // A whole texture resource through the preview, as the skin picker does.
    static const std::string dds = scratch("-p.dds"), bmp = scratch("-p.bmp");
    // The preview refuses a damaged stream exactly as the whole expansion
    // does, wherever the damage lies.
    std::string refusal, wholeRefusal;
    try {
        core::resources::exportTexturePreview({data}, dds, bmp);
    } catch (const platform::refpack::DamagedStream& e) {
        refusal = e.what();
    }
    std::string body = data;
    if (core::package::isCompressedResource(data)) {
        try {
            body = Decompress(data, static_cast<std::int32_t>(data.size()));
        } catch (const platform::RunError& e) {
            wholeRefusal = e.what();
        }
    }
    if (refusal != wholeRefusal)
        std::abort();
    if (!refusal.empty())
        return 0;
    // The streamed walk finds the image that the whole read picks.
    g_trapped = false;
    RcolHeader header;
    gsReadRCOLHeader(body, header);
    TextureBlock texture;
    gsReadRCOLTXTR(header.Blocks, texture);
    const core::resources::PreviewImage whole = core::resources::previewImage(texture);
    core::resources::PreviewImagePlace place;
    const bool found = core::resources::findPreviewImage(data, place);
    if (g_trapped)
        return 0;  // a damaged texture is reported; what each read kept of it differs
    if (found != (whole.image != nullptr))
        std::abort();
    if (found && (place.width != whole.width || place.height != whole.height ||
                  core::resources::textureBytes(data, place.offset, static_cast<std::size_t>(place.length)) !=
                      whole.image->Data))
        std::abort();
    const TextureBlock head = core::resources::readTextureHead(data);
    if (head.ResourceName != texture.ResourceName || head.Format != texture.Format || head.Width != texture.Width)
        std::abort();
#endif
    return 0;
}
