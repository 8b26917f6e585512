/*
 * Tells a sound's kind by comparing its leading bytes with known signatures, and picks the
 * device's format from that kind. sound_kind looks further into Ogg pages and MPEG headers, where
 * the first bytes alone don't settle it; device_format_for walks a WAV's chunks for its channels
 * and rate. byte_at and little_endian check no bounds, so their callers test the size first.
 */
#include "sound_format.h"

#include <cstdint>

namespace {

std::uint32_t byte_at(std::string_view bytes, std::size_t at) {
    // A plain char may be signed: without the cast 0xFF could widen to 0xFFFFFFFF.
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t little_endian(std::string_view bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    // Starts at the highest byte: 44 AC 00 00 gives 0xAC44, or 44100.
    for (int i = length - 1; i >= 0; --i) value = (value << 8) | byte_at(bytes, at + i);
    return value;
}

bool starts_with(std::string_view bytes, std::size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && bytes.substr(at, text.size()) == text;
}

// An Ogg stream's first page holds its first packet whole: the codec's identification header.
std::optional<SoundKind> ogg_kind(std::string_view bytes) {
    if (bytes.size() < 27) return std::nullopt;
    // Byte 26 counts the segment table's entries, one byte each after the 27-byte header: with one
    // entry the packet begins at 28.
    const std::size_t packet = 27 + byte_at(bytes, 26);
    if (starts_with(bytes, packet, "\x01vorbis")) return SoundKind::OggVorbis;
    if (starts_with(bytes, packet, "OpusHead")) return SoundKind::OggOpus;
    return std::nullopt;
}

// An MPEG audio frame's header: the sync bits, then no reserved version, layer, bit rate or
// sampling rate.
bool mpeg_frame(std::string_view bytes) {
    if (bytes.size() < 4 || byte_at(bytes, 0) != 0xFF || (byte_at(bytes, 1) & 0xE0) != 0xE0)
        return false;
    // FF FB 90 00 gives version 3, layer 1, bit rate 9 and sampling 0, which passes.
    const std::uint32_t version = (byte_at(bytes, 1) >> 3) & 3;
    const std::uint32_t layer = (byte_at(bytes, 1) >> 1) & 3;
    const std::uint32_t bit_rate = byte_at(bytes, 2) >> 4;
    const std::uint32_t sampling = (byte_at(bytes, 2) >> 2) & 3;
    return version != 1 && layer != 0 && bit_rate != 15 && sampling != 3;
}

// The fmt chunk's channels and rate, when the RIFF chunks lead to one.
std::optional<DeviceFormat> wav_format(std::string_view bytes) {
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = little_endian(bytes, at + 4, 4);
        if (starts_with(bytes, at, "fmt ")) {
            if (size < 16 || at + 8 + 16 > bytes.size()) return std::nullopt;
            DeviceFormat format;
            format.channels = static_cast<int>(little_endian(bytes, at + 10, 2));
            format.rate = static_cast<int>(little_endian(bytes, at + 12, 4));
            return format;
        }
        // Chunks are padded to an even length.
        const std::uint64_t next = std::uint64_t{at} + 8 + size + (size & 1);
        // Summed in 64 bits, a huge size can't wrap round and send the walk backwards. From 12, a
        // size of 5 leads to 12 + 8 + 5 + 1 = 26.
        if (next > bytes.size()) return std::nullopt;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SoundKind> sound_kind(std::string_view bytes) {
    if (starts_with(bytes, 0, "RIFF") && starts_with(bytes, 8, "WAVE")) return SoundKind::Wav;
    if (starts_with(bytes, 0, "OggS")) return ogg_kind(bytes);
    if (starts_with(bytes, 0, "fLaC")) return SoundKind::Flac;
    if (starts_with(bytes, 0, "ID3") || mpeg_frame(bytes)) return SoundKind::Mp3;
    return std::nullopt;
}

DeviceFormat device_format_for(SoundKind kind, std::string_view bytes) {
    if (kind != SoundKind::Wav) return DeviceFormat{};
    const auto format = wav_format(bytes);
    // Six channels, or no usable fmt chunk, fall back to 48 kHz stereo.
    if (!format || format->channels < 1 || format->channels > 2 || format->rate < 8000 ||
        format->rate > 192000)
        return DeviceFormat{};
    return *format;
}
