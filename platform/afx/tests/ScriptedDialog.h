// ScriptedDialog: the test dialog (template IDD_TEST) driven by a test's script: OnInitDialog
// runs onInit, WM_APP runs onApp, timers other than the guard run onTimer. A guard timer ends
// the dialog with kTimedOut so that a broken test cannot hang.
#pragma once
#include <afx/Afx.h>

#include <functional>
#include <string>
#include <vector>

#include "res/AfxTestResource.h"

class ScriptedDialog : public CDialog {
public:
    static const int kTimedOut = 0x7EAD;
    static const UINT_PTR kGuardTimer = 0xBEEF;

    explicit ScriptedDialog(CWnd* pParent = nullptr) : CDialog(IDD_TEST, pParent) {}

    std::function<void(ScriptedDialog&)> onInit;
    std::function<void(ScriptedDialog&, WPARAM, LPARAM)> onApp;
    std::function<void(ScriptedDialog&, UINT_PTR)> onTimer;
    std::function<BOOL(ScriptedDialog&, MSG*)> onPreTranslate;   // TRUE: consumed
    int destroyCalls = 0;
    int closeCalls = 0;
    std::vector<std::wstring>* pLog = nullptr;

    BOOL DestroyWindow() override {
        ++destroyCalls;
        return CDialog::DestroyWindow();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pLog && pMsg->message == WM_KEYDOWN) pLog->push_back(L"dialog");
        if (onPreTranslate && onPreTranslate(*this, pMsg)) return TRUE;
        return CDialog::PreTranslateMessage(pMsg);
    }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    using CDialog::EndDialog;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(kGuardTimer, 15000, nullptr);
        if (onInit) onInit(*this);
        return TRUE;
    }
    LRESULT OnApp(WPARAM wParam, LPARAM lParam) {
        if (onApp) onApp(*this, wParam, lParam);
        return 0;
    }
    void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent == kGuardTimer) {
            KillTimer(kGuardTimer);
            EndDialog(kTimedOut);
        } else if (onTimer) {
            onTimer(*this, nIDEvent);
        }
    }
    void OnClose() {
        ++closeCalls;
        CDialog::OnClose();
    }

    DECLARE_MESSAGE_MAP()
};
