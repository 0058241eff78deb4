#pragma once
// Export macro of the platform DLL (run time and GUI class library).
#ifdef QX_BUILDING_PLATFORM
#define RT_API __declspec(dllexport)
#else
#define RT_API __declspec(dllimport)
#endif
