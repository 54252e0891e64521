// Dialog 186: the borderless notice window of MsgInfo, one centred line ("... Please Wait").
#pragma once

#include <QFrame>
#include <string_view>

class QLabel;

class CMsgInfoWindow : public QFrame {
    Q_OBJECT
public:
    explicit CMsgInfoWindow(QWidget* owner);

    void SetText(std::string_view text);
    QString Text() const;

private:
    void CentreOnScreen();

    QLabel* m_text;
};
