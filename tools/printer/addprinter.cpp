// Adds the test suite's PostScript printer to a Wine prefix: Wine's own PostScript driver with a
// PPD file, printing to a file port, made the default printer. No CUPS is needed.
// Usage: qx_addprinter <printer name> <PPD file> <port: the output file's path>
// Exit code 0 when the printer is there (also when it already was).
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qx_addprinter <name> <ppd> <port>\n");
    return 2;
  }
  wchar_t* name = argv[1];
  wchar_t* ppd = argv[2];
  wchar_t* port = argv[3];
  wchar_t driverName[] = L"QX PostScript";
  wchar_t driverFile[] = L"wineps.drv";
  wchar_t processor[] = L"WinPrint";
  wchar_t datatype[] = L"RAW";

  HANDLE h = nullptr;
  if (OpenPrinterW(name, &h, nullptr) && h) {
    ClosePrinter(h);
  } else {
    DRIVER_INFO_3W di{};
    di.cVersion = 3;
    di.pName = driverName;
    di.pDriverPath = driverFile;
    di.pDataFile = ppd;
    di.pConfigFile = driverFile;
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES)) {
      std::fprintf(stderr, "AddPrinterDriverEx failed: %lu\n", GetLastError());
      return 1;
    }
    PRINTER_INFO_2W pi{};
    pi.pPrinterName = name;
    pi.pPortName = port;
    pi.pDriverName = driverName;
    pi.pPrintProcessor = processor;
    pi.pDatatype = datatype;
    pi.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
    if (!h) {
      std::fprintf(stderr, "AddPrinter failed: %lu\n", GetLastError());
      return 1;
    }
    ClosePrinter(h);
  }
  if (!SetDefaultPrinterW(name)) {
    std::fprintf(stderr, "SetDefaultPrinter failed: %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
