-- A family's book for the pictures of the manual: half a year of a household's entries
-- (2026/07/01 to 2026/12/10) by 爸爸, 妈妈 and 小宝, with the use counts of the pick lists and
-- a note in the private notepad. Applied with sqlite3 to a book the program has just made.

WITH RECURSIVE day(d, n) AS (
    SELECT date('2026-07-01'), 0
    UNION ALL
    SELECT date(d, '+1 day'), n + 1 FROM day WHERE d < '2026-12-10'
),
entry(d, n, hm, expense, income, note, person) AS (
    SELECT d, n, '07:40:12', 8 + n % 5, 0, '早饭', CASE n % 2 WHEN 0 THEN '妈妈' ELSE '爸爸' END FROM day
    UNION ALL
    SELECT d, n, '12:10:30', 18 + (n % 7) * 2, 0, '午饭', '爸爸' FROM day WHERE strftime('%w', d) BETWEEN '1' AND '5'
    UNION ALL
    SELECT d, n, '18:05:41', 35 + (n % 9) * 6.5, 0, '买菜', '妈妈' FROM day WHERE n % 2 = 0
    UNION ALL
    SELECT d, n, '07:20:03', 4, 0, '公交车费', '小宝' FROM day WHERE strftime('%w', d) BETWEEN '1' AND '5'
    UNION ALL
    SELECT d, n, '19:30:00', 300, 0, '汽车加油', '爸爸' FROM day WHERE n % 9 = 4
    UNION ALL
    SELECT d, n, '21:12:55', 99 + (n % 4) * 40, 0, '网上购物', '妈妈' FROM day WHERE n % 6 = 3
    UNION ALL
    SELECT d, n, '18:40:00', 260 + (n % 3) * 45, 0, '聚餐', '爸爸' FROM day WHERE strftime('%w', d) = '6' AND n % 14 < 7
    UNION ALL
    SELECT d, n, '09:00:00', 0, 8500, '工资', '爸爸' FROM day WHERE strftime('%d', d) = '10'
    UNION ALL
    SELECT d, n, '09:30:00', 0, 6200, '工资', '妈妈' FROM day WHERE strftime('%d', d) = '15'
    UNION ALL
    SELECT d, n, '10:00:00', 260, 0, '物业费', '妈妈' FROM day WHERE strftime('%d', d) = '05'
    UNION ALL
    SELECT d, n, '20:00:00', 150 + (n % 6) * 12, 0, '电费', '妈妈' FROM day WHERE strftime('%d', d) = '20'
    UNION ALL
    SELECT d, n, '20:02:00', 58, 0, '水费', '妈妈' FROM day WHERE strftime('%d', d) = '20'
    UNION ALL
    SELECT d, n, '08:30:00', 58, 0, '手机费', '爸爸' FROM day WHERE strftime('%d', d) = '01'
    UNION ALL
    SELECT d, n, '15:20:00', 45 + (n % 5) * 10, 0, '图书音像', '小宝' FROM day WHERE strftime('%d', d) = '12'
)
INSERT INTO home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间)
SELECT replace(d, '-', '/') || ' ' || hm, expense, income, note, person,
       replace(d, '-', '/'), replace(substr(d, 1, 7), '-', '/'), substr(d, 1, 4), d || ' 00:00:00'
FROM entry ORDER BY d, hm;

INSERT INTO home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间) VALUES
    ('2026/09/01 10:15:00', 2800, 0, '学费', '小宝', '2026/09/01', '2026/09', '2026', '2026-09-01 00:00:00'),
    ('2026/09/30 16:00:00', 0, 3000, '奖金', '爸爸', '2026/09/30', '2026/09', '2026', '2026-09-30 00:00:00'),
    ('2026/10/03 11:00:00', 0, 600, '礼金', '小宝', '2026/10/03', '2026/10', '2026', '2026-10-03 00:00:00'),
    ('2026/10/04 09:10:00', 1260, 0, '火车票', '爸爸', '2026/10/04', '2026/10', '2026', '2026-10-04 00:00:00'),
    ('2026/10/05 20:30:00', 880, 0, '住宿费', '妈妈', '2026/10/05', '2026/10', '2026', '2026-10-05 00:00:00'),
    ('2026/11/18 14:20:00', 136.5, 0, '药品费', '妈妈', '2026/11/18', '2026/11', '2026', '2026-11-18 00:00:00'),
    ('2026/12/09 19:45:00', 0, 350, '卖出物品', '妈妈', '2026/12/09', '2026/12', '2026', '2026-12-09 00:00:00');

-- The pick lists, in the order of use the program has counted.
INSERT INTO home_names (操作员名字, 操作员点击数) VALUES ('妈妈', 260), ('爸爸', 240), ('小宝', 130);
INSERT INTO home_cyzc (常用支出事件, 支出事件点击数)
SELECT 我的备注, count(*) FROM home_sz WHERE 我的支出 > 0 GROUP BY 我的备注;
INSERT INTO home_cysr (常用收入事件, 收入事件点击数)
SELECT 我的备注, count(*) FROM home_sz WHERE 我的收入 > 0 GROUP BY 我的备注;

UPDATE home_texts SET MyTexts = '给小宝交的学费收据放在书房抽屉第二格。' || char(10) ||
    '燃气卡在门口鞋柜上面。' || char(10) || '明年三月车险到期,记得提前比价。',
    ModifyTime = '2026/12/06 21:16:40';
INSERT INTO home_phones (myphone, myname) VALUES ('13800138000', '未知');
