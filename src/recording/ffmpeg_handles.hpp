/*
 * Ties the lifetime of FFmpeg's C objects to C++ scopes, through stateless deleters that adapt
 * each library call to the plain pointer unique_ptr passes.
 */
#pragma once

// FFmpeg's objects owned by unique_ptr, each with the call that frees it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace orva::ffmpeg {

template <typename T, void (*Free)(T**)>
struct FreeByAddress {
    // The library call wants the pointer's address so that it can null it; here it nulls just the
    // parameter, which is enough as the handle is already letting go.
    void operator()(T* object) const { Free(&object); }
};

struct FreeFormatContext {
    // This does not close the context's pb, so whoever opened the output must close it separately.
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct FreeInputContext {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct FreeScaler {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct FreeIoContext {
    void operator()(AVIOContext* context) const {
        // The buffer goes first, while the context can still be read: avio_context_free does not
        // free it, and FFmpeg may have replaced the one given at allocation.
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};

using CodecContext =
    std::unique_ptr<AVCodecContext, FreeByAddress<AVCodecContext, avcodec_free_context>>;
using Frame = std::unique_ptr<AVFrame, FreeByAddress<AVFrame, av_frame_free>>;
using Packet = std::unique_ptr<AVPacket, FreeByAddress<AVPacket, av_packet_free>>;
using Resampler = std::unique_ptr<SwrContext, FreeByAddress<SwrContext, swr_free>>;
using Scaler = std::unique_ptr<SwsContext, FreeScaler>;
using OutputContext = std::unique_ptr<AVFormatContext, FreeFormatContext>;
using InputContext = std::unique_ptr<AVFormatContext, FreeInputContext>;
using IoContext = std::unique_ptr<AVIOContext, FreeIoContext>;

// FFmpeg's text for an error code.
inline std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace orva::ffmpeg
