/*
 * Takes the whole file as bytes, cuts it into records in the constructor and checks them there, so
 * a test builds the struct and then looks at error. The walk goes from the 51 through blocks of
 * one 53, its 56 receipts and a closing 58, to the final 59, adding up amounts and counts to
 * compare with those the 58 and 59 declare. A record out of order stops the walk; a wrong field
 * lets it go on, but the first fault found is the one kept.
 */
#pragma once
// An independent reader of remittance files: the records of 164 bytes with their
// fields by position, and the check of counts and totals from the record tables.

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmor::prueba
{

struct LectorNorma19 {
    QList<QByteArray> registros;
    QString error; // first fault found, empty when the file is sound

    // Field of a record by its positions, 1-based and inclusive.
    QByteArray campo(int registro, int desde, int hasta) const
    {
        // Positions 89 to 98 become mid(88, 10). A record number out of range gives an empty
        // field, so comparisons fail instead of crashing.
        return registros.value(registro).mid(desde - 1, hasta - desde + 1);
    }
    QByteArray codigo(int registro) const { return campo(registro, 1, 2); }

    explicit LectorNorma19(const QByteArray& datos)
    {
        // Empty input passes here, as 0 is a multiple of 164, and is refused later for having
        // fewer than two records.
        if (datos.size() % 164 != 0) {
            error = "largo " + QString::number(datos.size()) + " no es múltiplo de 164";
            return;
        }
        for (int i = 0; i < datos.size(); i += 164)
            registros << datos.mid(i, 164);
        compruebaTodo();
    }

private:
    bool falla(int r, const QString& que)
    {
        if (error.isEmpty())
            error = "registro " + QString::number(r + 1) + ": " + que;
        // False whether or not the text was kept, so a check can end in "|| falla(...)".
        return false;
    }
    bool blancos(int r, int desde, int hasta)
    {
        return campo(r, desde, hasta) == QByteArray(hasta - desde + 1, ' ')
            || falla(r, QString("posiciones %1-%2 no son blancos").arg(desde).arg(hasta));
    }
    bool numero(int r, int desde, int hasta, qint64& v)
    {
        bool ok = false;
        const QByteArray c = campo(r, desde, hasta);
        // Digits are checked one by one because toLongLong would accept a sign or leading spaces.
        // On a failure here v keeps the caller's value, so a bad amount in a 56 adds zero.
        for (char ch : c)
            if (ch < '0' || ch > '9')
                return falla(r, QString("posiciones %1-%2 no numéricas").arg(desde).arg(hasta));
        v = c.toLongLong(&ok);
        return ok || falla(r, "número ilegible");
    }
    void compruebaTodo()
    {
        const int n = int(registros.size());
        if (n < 2)
            return void(falla(0, "menos de dos registros"));
        for (int r = 0; r < n; ++r) {
            if (campo(r, 3, 4) != "80")
                falla(r, "sin dato 80");
            if (campo(r, 163, 164) != "\r\n")
                falla(r, "sin CR LF");
        }
        if (codigo(0) != "51" || codigo(n - 1) != "59")
            return void(falla(0, "no empieza por 51 o no acaba en 59"));
        blancos(0, 23, 28);
        blancos(0, 69, 88);
        blancos(0, 97, 162);
        qint64 partes = 0, total = 0, recibos = 0;
        int r = 1;
        // The last record stays out of the loop for the 59 checks. With just 51 and 59 the loop
        // doesn't run, and the 59 must declare zero orderers, receipts and total.
        while (r < n - 1) {
            if (codigo(r) != "53")
                return void(falla(r, "se esperaba 53"));
            blancos(r, 89, 96);
            if (campo(r, 97, 98) != "01")
                falla(r, "sin 01 en 97-98");
            blancos(r, 99, 162);
            const QByteArray nifSufijo = campo(r, 5, 16);
            ++partes;
            qint64 sumaParte = 0, recibosParte = 0;
            // Starts at 1 for the 53, and the 58 is added when comparing: two receipts must
            // declare 1 + 2 + 1 = 4.
            int registrosParte = 1;
            ++r;
            while (r < n - 1 && codigo(r) == "56") {
                qint64 v = 0;
                numero(r, 89, 98, v);
                if (campo(r, 5, 16) != nifSufijo)
                    falla(r, "56 de otro ordenante");
                blancos(r, 155, 162);
                sumaParte += v;
                ++recibosParte;
                ++registrosParte;
                ++r;
            }
            if (r >= n - 1 || codigo(r) != "58")
                return void(falla(r, "se esperaba 58"));
            qint64 v = 0;
            if (campo(r, 5, 16) != nifSufijo)
                falla(r, "58 de otro ordenante");
            blancos(r, 17, 88);
            blancos(r, 99, 104);
            blancos(r, 125, 162);
            if (numero(r, 89, 98, v) && v != sumaParte)
                falla(r, "suma del ordenante");
            if (numero(r, 105, 114, v) && v != recibosParte)
                falla(r, "recibos del ordenante");
            if (numero(r, 115, 124, v) && v != registrosParte + 1)
                falla(r, "registros del ordenante");
            total += sumaParte;
            recibos += recibosParte;
            ++r;
        }
        const int u = n - 1;
        if (campo(u, 5, 16) != campo(0, 5, 16))
            falla(u, "59 de otro presentador");
        blancos(u, 17, 68);
        blancos(u, 73, 88);
        blancos(u, 99, 104);
        blancos(u, 125, 162);
        qint64 v = 0;
        if (numero(u, 69, 72, v) && v != partes)
            falla(u, "ordenantes");
        if (numero(u, 89, 98, v) && v != total)
            falla(u, "total");
        if (numero(u, 105, 114, v) && v != recibos)
            falla(u, "domiciliaciones");
        // Counts the 51 and the 59 too: one orderer with two receipts gives 6.
        if (numero(u, 115, 124, v) && v != n)
            falla(u, "registros");
    }
};

} // namespace velmor::prueba
