/*
 * Turns a numeric result code into text for the log, through a fixed table of OpenGL and COM-style
 * codes with a hexadecimal fallback.
 */
#include "graphics/ErrorNames.h"

#include <cstdio>

std::string ErrorNames::Name(uint32_t code) {
    switch (code) {
        // Zero is success and has a name too, so it does not reach the hexadecimal form.
        case 0x00000000u:
            return "DDOK";
        // The codes our OpenGL backend reports.
        case 0x0500u:
            return "GL_INVALID_ENUM";
        case 0x0501u:
            return "GL_INVALID_VALUE";
        case 0x0502u:
            return "GL_INVALID_OPERATION";
        case 0x0503u:
            return "GL_STACK_OVERFLOW";
        case 0x0504u:
            return "GL_STACK_UNDERFLOW";
        case 0x0505u:
            return "GL_OUT_OF_MEMORY";
        case 0x0506u:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        // Generic codes shared by several device families.
        case 0x80004001u:
            return "DDERR_UNSUPPORTED";
        case 0x80004002u:
            return "DSERR_NOINTERFACE";
        case 0x80004005u:
            return "DSERR_GENERIC";
        case 0x80040110u:
            return "DSERR_NOAGGREGATION";
        case 0x800401F0u:
            return "DDERR_NOTINITIALIZED";
        case 0x8007000Eu:
            return "E_OUTOFMEMORY";
        case 0x80070057u:
            return "DDERR_INVALIDPARAMS";
        default:
            break;
    }
    // "0x", eight digits and the closing zero take 11 of the 16 bytes. A code of 0x1234 reads
    // "0x00001234".
    char buf[16];
    snprintf(buf, sizeof buf, "0x%.8x", code);
    return buf;
}
