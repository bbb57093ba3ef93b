/*
 * 売上集計: 店ごとの売上を月別に合計して表示する。
 * 文字コードはシフト JIS (CP932) のまま扱う。
 */
#include <stdio.h>

#define SHOPS 3     /* 店の数 */

static const char *shop_names[] = { "東京本店", "大阪支店", "ﾅｺﾞﾔ営業所" };

int main(void)
{
    long total[3] = { 0 };
    int month;

    for (month = 1; month <= 12; month++) {
        /* 月ごとの売上を読み込む */
        total[month % 3] += month * 1000L;
    }
    printf("%s: %ld 円\n", shop_names[0], total[0]);
    return 0;   /* 正常終了 */
}
