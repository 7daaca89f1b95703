#pragma once
// The texts and the layout of the main window's header: company, user, fiscal year,
// support telephone, date and time, and the caption with the program's version.

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>

namespace velmor
{

struct TextosCabecera {
    QString lblTxNdEjer;
    QString lblTxEmp;
    QString lblTelefono;
    QString lblTxUsu;
    QString lblTxHora;
};

// Reads the working company, its name and the user from the shared base and builds
// the label texts; sets TxEmpActiva, TxAbr1EmpActiva and TxAbr2EmpActiva. Missing
// rows give their not-found texts.
TextosCabecera LeeTextosCabecera(const QDateTime& ahora = QDateTime::currentDateTime());

// "<program>, Versión 2009.03.0090", with "  «N.P.G.C.»" for a DalVex build that is
// not the old-chart one.
QString TituloCabecera(const QString& programa);
// "05 Marzo 2009  17:04:09".
QString TextoHoraCabecera(const QDateTime& ahora);
// The clock: "dd MMMM yyyy   HH:mm:ss" with the month's name in the program's
// regional language.
QString TextoReloj(const QDateTime& ahora);
QString TextoTelefono();

// Places of the five labels inside the panel, in twips, from the panel's size and
// each label's size.
struct ColocacionCabecera {
    QPoint ndEjer;
    QPoint emp;
    QPoint telefono;
    QPoint usu;
    QPoint hora;
};
ColocacionCabecera ColocaCabecera(
    const QSize& panel, const QSize& ndEjer, const QSize& emp, const QSize& telefono, const QSize& hora);

// Rounds to the nearest whole number, halves to the even one.
int RedondeoPar(double x);

} // namespace velmor
