#pragma once
// Export macro of QUARNEX.dll. Plain functions are exported under their own names
// (extern "C"); classes are exported as C++ classes.
#ifdef QX_BUILDING_QUARNEX
#define QX_API __declspec(dllexport)
#else
#define QX_API __declspec(dllimport)
#endif
