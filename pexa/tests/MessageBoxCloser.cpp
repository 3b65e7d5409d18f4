#include "MessageBoxCloser.h"

namespace pexatest {

namespace {

const DWORD kWaitMs = 20000;  // upper bound of the wait; it ends when the box shows

}  // namespace

MessageBoxCloser::MessageBoxCloser(const wchar_t* pszCaption)
    : m_caption(pszCaption), m_thread([this] {
          const ULONGLONG end = ::GetTickCount64() + kWaitMs;
          while (!m_stop && ::GetTickCount64() < end) {
              HWND box = ::FindWindowW(L"#32770", m_caption.c_str());
              if (box) {
                  wchar_t text[256] = {};
                  ::GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message's static control
                  m_text = text;
                  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                  return;
              }
              ::Sleep(20);
          }
      }) {}

MessageBoxCloser::~MessageBoxCloser() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

std::wstring MessageBoxCloser::Text() {
    if (m_thread.joinable()) m_thread.join();
    return m_text;
}

}  // namespace pexatest
