// SingleInstanceApp: detects the first instance of the program through a named, page-file
// backed file mapping of 4100 bytes (the first instance's user-interface thread id, then 2048
// UTF-16 units of the last later start's command line) and a registered window message of the
// same name. A later instance copies its command line into the block and posts the message to
// the first instance's thread.
//
// CSingleInstanceApp: an application object that runs the detection in its constructor and
// offers OnAnotherInstance as the hook for the message.
//
// Threads: the user-interface thread (static construction and destruction included).
#pragma once
#include <afx/Afx.h>

class SingleInstanceApp {
public:
    static const DWORD kBlockSize = 4100;
    static const int kCommandLineUnits = 2048;

    SingleInstanceApp() = default;
    SingleInstanceApp(const SingleInstanceApp&) = delete;
    SingleInstanceApp& operator=(const SingleInstanceApp&) = delete;

    SingleInstanceApp& Create(LPCWSTR lpszName, UINT* pMsg);
    void Close();
    bool IsFirstInstance() const { return m_bFirstInstance; }
    LPWSTR GetSharedCommandLine() const;

private:
    bool m_bFirstInstance = false;
    HANDLE m_hMapping = nullptr;
    BYTE* m_pView = nullptr;
};

class CSingleInstanceApp : public CWinApp, public SingleInstanceApp {
public:
    explicit CSingleInstanceApp(LPCWSTR lpszName);
    ~CSingleInstanceApp() override;

    virtual void OnAnotherInstance(WPARAM wParam, LPARAM lParam);

protected:
    void OnInstanceMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
