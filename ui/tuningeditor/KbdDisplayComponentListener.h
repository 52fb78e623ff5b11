#pragma once

// Told when the user chose a page cell of the tuning editor.
class KbdDisplayComponentListener
{
public:
    virtual void pageSelected(int page) = 0;

protected:
    ~KbdDisplayComponentListener() = default;
};
