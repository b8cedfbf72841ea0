#include "base/DialogStyle.h"

#include <QFont>
#include <QLabel>

TitleLabels createTitleLabels(QWidget *parent, qreal codeScale)
{
    TitleLabels labels;

    labels.code = new QLabel(parent);
    labels.code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = labels.code->font();
    codeFont.setPointSizeF(codeFont.pointSizeF() * codeScale);
    codeFont.setBold(true);
    labels.code->setFont(codeFont);
    labels.code->setStyleSheet(QStringLiteral("color: #808080;"));

    labels.description = new QLabel(parent);
    labels.description->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont descFont = labels.description->font();
    descFont.setBold(true);
    labels.description->setFont(descFont);

    return labels;
}
