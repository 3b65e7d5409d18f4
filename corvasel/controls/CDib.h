// CDib: one device-independent bitmap held in memory. Read takes a Windows BMP file from a
// framework file, Paint draws it into a device context (one to one or stretched), Save writes
// it back as a BMP file; the same through a block of global memory, and serialisation.
//
// Read accepts whatever follows the headers, as the file gives it; Paint and Save refuse (0)
// a bitmap whose header describes more pixels or colour-table entries than the blocks hold,
// so that nothing is read past them.
//
// Threads: any one thread at a time; the object holds no lock.
#pragma once
#include <afx/Afx.h>

class CDib : public CObject {
    DECLARE_DYNAMIC(CDib)
public:
    CDib();
    ~CDib() override;

    void Free();
    // Bytes taken (the file's length), 0 on failure. File errors propagate as CFileException*.
    DWORD Read(CFile* pFile);
    // Bytes written, 0 when empty or when the bitmap cannot be written safely.
    DWORD Save(CFile* pFile);
    // The GDI function's result, 0 when empty or when the bitmap cannot be painted safely.
    int Paint(CDC* pDC, const RECT& rcDest, const RECT& rcSrc);
    int GetWidth() const;
    int GetHeight() const;
    int GetColorCount() const;
    int GetPaletteSize() const;
    BOOL BuildPalette();
    void Serialize(CArchive& ar) override;
    HGLOBAL SaveToGlobal();
    DWORD ReadFromGlobal(HGLOBAL hGlobal);

    CPalette* m_pPalette;
    BYTE* m_pPixels;
    BITMAPINFOHEADER* m_pInfo;

private:
    // Size of the block behind a locked pointer, 0 for NULL.
    static SIZE_T BlockSize(const void* p);
    // Bytes of pixels the header describes; 0 when it describes none that can be used.
    ULONGLONG ImageSize() const;
    // The header, colour table and pixel size fit the blocks.
    BOOL HeaderFitsBlocks() const;
};
