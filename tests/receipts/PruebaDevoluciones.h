#pragma once
// Returns files written field by field by a writer of the tests' own, and a company
// with two properties, their owners and the returns template "DR".

#include "PruebaRemesas.h"
#include "accounting/ConstantesDalVex.h"
#include "receipts/FunRboDvBanco.h"

#include <QTest>

namespace velmor::prueba
{
// Its own names: the test programs of a folder are linked into one executable.
inline namespace devoluciones {


// A writer of the returns records of our own, field by field (positions from 1).
struct Registro {
    QByteArray r = QByteArray(162, ' ');
    Registro(const char* codigo, const char* datos = "90")
    {
        pon(1, codigo);
        pon(3, datos);
    }
    Registro& pon(int desde, const QByteArray& v)
    {
        r.replace(desde - 1, v.size(), v);
        return *this;
    }
    Registro& num(int desde, int largo, qint64 v)
    {
        return pon(desde, QByteArray::number(v).rightJustified(largo, '0'));
    }
};

inline QByteArray presentador(const char* fecha = "010209")
{
    return Registro("51").pon(5, "B12345678").pon(14, "000").pon(17, fecha).pon(29, "ADMINISTRACION KUM").pon(89, "1234").pon(93, "5678").r;
}

inline QByteArray ordenante(const char* nombre = "COMUNIDAD 012", const char* cargo = "050309")
{
    return Registro("53").pon(5, "H12345678").pon(14, "001").pon(17, "010209").pon(23, cargo).pon(29, nombre)
        .pon(69, "12345678901234567890").r;
}

inline QByteArray recibo(qint64 centimos, const char* finca, const char* pro, const QByteArray& concepto = "CUOTA@PISO 1",
    const char* motivo = "1")
{
    return Registro("56").pon(29, "JUAN PEREZ").num(89, 10, centimos).pon(99, finca).pon(105, pro)
        .pon(115, concepto).pon(155, motivo).r;
}

// A receipt of owner 012 005 whose amount field holds letters.
inline QByteArray reciboNoNumerico()
{
    return Registro("56").pon(29, "JUAN PEREZ").pon(89, "ABCDEFGHIJ").pon(99, "012").pon(105, "005")
        .pon(115, "CUOTA@PISO 5").pon(155, "1").r;
}

inline QByteArray total(const char* codigo, qint64 suma, int recibos, int registros)
{
    return Registro(codigo).num(89, 10, suma).num(105, 10, recibos).num(115, 10, registros).r;
}

inline QByteArray fichero(const QList<QByteArray>& registros)
{
    QByteArray r;
    for (const QByteArray& x : registros)
        r += x + "\r\n";
    return r;
}

inline QByteArray sano()
{
    return fichero({ presentador(), ordenante(), recibo(150, "012", "004"), recibo(2000, "012", "005"),
        total("58", 2150, 2, 4), total("59", 2150, 2, 6) });
}

inline QStringList columna(const QList<FilaDevolucion>& filas, int c)
{
    QStringList r;
    for (const FilaDevolucion& f : filas)
        r << f.value(c);
    return r;
}

inline void constantes()
{
    ReiniciaConstantes();
    Constantes().MascaraImporte = MascaraDeImporte(2);
    Constantes().DibujoCarita = kCarita;
    Constantes().TxMonedaBase = "EUROS";
}

// Two properties: 012 with owners 004 and 005 on section 001, 015 with owner 001 on
// section 002; the template DR with its automatic counter.
inline void puesto(EntornoPrueba& e, SesionPrueba& s)
{
    QVERIFY(PreparaRemesas(e, s));
    Constantes().DibujoCarita = kCarita;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    QVERIFY(AltaFincaRemesa("012", "001", "001"));
    QVERIFY(AltaFincaRemesa("015", "001", "002"));
    for (const auto& [fin, pro] : { std::pair { "012", "004" }, { "012", "005" }, { "015", "001" } }) {
        QVERIFY(AltaPagador(fin, pro, QString("TITULAR ") + pro));
        QVERIFY(AltaCuentaFinca(Mayores().MayorPropietario + fin + pro, QString("PROPIETARIO ") + pro));
    }
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('DR', 0, 'DEVOLUCIONES', 'DR')"));
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
            + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('DR', 'Devoluciones', 'S', 'N', 0, 0)"));
}

inline QByteArray dosOrdenantes()
{
    return fichero({ presentador("150324"), ordenante("COMUNIDAD 012", "050324"), recibo(1000, "012", "004"),
        recibo(2050, "012", "005", "CUOTA ORDINARIA DE MARZO@PISO 5", "2"), total("58", 3050, 2, 4),
        ordenante("COMUNIDAD 015", "060324"), recibo(725, " 015 ", "001       "), total("58", 725, 1, 3),
        total("59", 3775, 3, 8) });
}


} // namespace devoluciones
} // namespace velmor::prueba
