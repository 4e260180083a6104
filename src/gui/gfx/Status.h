#pragma once

namespace gfx {

/** Outcome of one drawing call; the last one is kept on the surface, the brush or the bitmap. */
enum class Status {
    Ok = 0,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    WrongState,
    NotImplemented,
    FileNotFound,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
};

} // namespace gfx
